// Facilities find their components through lists the components join when enabled, so the lists
// must follow every way a component stops being live.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/component_list.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(ComponentLists, FollowEnablingDeactivationAndDestruction) {
    test::SceneFixture f;
    auto* render = f.engine().GetSystem<RenderSystem>();
    auto* cameras = f.engine().GetSystem<CameraSystem>();
    Node* a = f.Spawn("A");
    Node* b = f.Spawn("B");
    MeshRenderer* ra = a->AddComponent<MeshRenderer>();
    MeshRenderer* rb = b->AddComponent<MeshRenderer>();
    Camera* camera = b->AddComponent<Camera>();
    EXPECT_EQ(render->renderers(), (std::vector<MeshRenderer*>{ra, rb}));
    EXPECT_EQ(cameras->cameras(), (std::vector<Camera*>{camera}));
    EXPECT_EQ(Camera::main(), camera);

    ra->SetEnabled(false);
    EXPECT_EQ(render->renderers(), (std::vector<MeshRenderer*>{rb}));
    b->SetActive(false);
    EXPECT_TRUE(render->renderers().empty());
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetActive(true);
    ra->SetEnabled(true);
    EXPECT_EQ(render->renderers(), (std::vector<MeshRenderer*>{rb, ra}));

    b->Destroy();
    f.Frames(1);
    EXPECT_EQ(render->renderers(), (std::vector<MeshRenderer*>{ra}));
    EXPECT_TRUE(cameras->cameras().empty());
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST(ComponentLists, MembersLeavingDuringAWalkLeaveGapsThatCloseAfterIt) {
    int a = 1, b = 2, c = 3, d = 4;
    ComponentList<int> list;
    for (int* p : {&a, &b, &c}) list.Add(p);
    list.BeginWalk();
    std::vector<int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        int* p = list.items()[i];
        if (!p) continue;
        seen.push_back(*p);
        if (*p == 1) {
            list.Remove(&b);  // a later member leaves: skipped, not shifted over
            list.Add(&d);     // a newcomer joins at the end and is walked too
        }
    }
    EXPECT_EQ(list.size(), 4u);  // the gap is still there while the walk runs
    list.EndWalk();
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.items(), (std::vector<int*>{&a, &c, &d}));
}

}  // namespace
}  // namespace gf
