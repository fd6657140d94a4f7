// The overlay's debug drawings show the physics and navigation worlds as they are.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/overlay/debug_draws.h"
#include "platform/physics/collider_kinds.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_batch.h"
#include "platform/render/render_system.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(DebugDraws, CollidersAndTheWalkableMeshBecomeLines) {
    test::SceneFixture f;
    Node* ground = f.Spawn("Ground");
    ground->layer = f.engine().layers().NameToLayer("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    Node* ball = f.Spawn("Ball");
    ball->SetPosition({3, 1, 0});
    ball->AddComponent<SphereCollider>()->isTrigger = true;
    Node* off = f.Spawn("Off");
    off->AddComponent<BoxCollider>();
    off->SetActive(false);
    f.Frames(2);

    RenderBatch batch;
    DrawColliders(f.scene(), batch);
    // A wire box is its twelve edges, a sphere one ring; the inactive node draws nothing.
    ASSERT_EQ(batch.strips().size(), 13u);
    EXPECT_EQ(batch.strips().back().startColor, Color(0.3f, 1.0f, 0.4f, 1.0f));  // a trigger

    Node* crate = f.Spawn("Crate");
    crate->AddComponent<MeshRenderer>();
    batch.Clear();
    DrawRendererBounds(*f.engine().GetSystem<RenderSystem>(), batch);
    EXPECT_EQ(batch.strips().size(), 12u);  // one box of twelve edges

    NavigationWorld* navigation = f.engine().GetSystem<NavigationWorld>();
    ASSERT_NE(navigation, nullptr);
    navigation->Rebuild();
    ASSERT_TRUE(navigation->hasMesh());
    std::vector<Vec3> edges;
    batch.Clear();
    DrawWalkableMesh(*navigation, batch, edges);
    ASSERT_FALSE(edges.empty());
    EXPECT_EQ(batch.strips().size(), edges.size() / 2);
    for (const Vec3& p : edges) {
        EXPECT_NEAR(p.y, 0.0f, 0.5f);
        EXPECT_LE(std::abs(p.x), 10.0f);
        EXPECT_LE(std::abs(p.z), 10.0f);
    }
}

}  // namespace
}  // namespace gf
