// Property overrides by shader name, and the instanced grouping of what a frame draws.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(MeshRendererOverrides, ChangeOnlyThisRendererAndFallBackToTheMaterial) {
    test::SceneFixture f;
    Material shared;
    shared.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* a = f.Spawn("A")->AddComponent<MeshRenderer>();
    auto* b = f.Spawn("B")->AddComponent<MeshRenderer>();
    a->material = b->material = &shared;

    // A setter answers true only when the name exists and has the setter's type. The last two
    // calls fail on one of these each.
    EXPECT_TRUE(a->SetColor("_TintColor", Color(1, 0, 0, 1)));
    EXPECT_TRUE(a->SetFloat("_Brightness", 0.5f));
    EXPECT_TRUE(a->SetFloat("_MainTexturePower", 0.25f));
    EXPECT_TRUE(a->SetFloat("_ShadowStrength", 0.0f));
    EXPECT_FALSE(a->SetFloat("_NoSuchProperty", 1.0f));
    EXPECT_FALSE(a->SetColor("_Brightness", Color(1)));  // a float, not a colour

    // The three colour reads show where a value comes from: a has its own override, b reads
    // through to the shared material, and the material itself was never written to.
    EXPECT_EQ(a->GetColor("_TintColor"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(a->GetFloat("_Brightness"), 0.5f);
    EXPECT_EQ(b->GetColor("_TintColor"), shared.color);
    EXPECT_EQ(shared.GetColor("_TintColor"), Color(0.2f, 0.4f, 0.6f, 1.0f));

    a->ClearOverrides();
    // With the overrides gone the read reaches the material again. It asks by another name than
    // before, and both names lead to the material's colour.
    EXPECT_EQ(a->GetColor("_Color"), shared.color);
}

TEST(RenderFrameGather, GroupsByMeshAndBlendSoManyObjectsAreFewDraws) {
    test::SceneFixture f;
    Node* cam = f.Spawn("Camera");
    cam->AddComponent<Camera>();
    cam->SetPosition(Vec3(0, 5, -10));
    Material opaque, glass;
    glass.color = Color(1, 1, 1, 0.5f);
    glass.transparent = true;
    for (int i = 0; i < 30; ++i) {
        auto* r = f.Spawn("Box")->AddComponent<MeshRenderer>();
        r->mesh = MeshKind::Box;
        r->material = &opaque;
        r->SetColor("_Color", Color(i / 30.0f, 0, 0, 1));  // its own tint: still the same draw
    }
    for (int i = 0; i < 4; ++i) {
        auto* r = f.Spawn("Glass")->AddComponent<MeshRenderer>();
        r->mesh = MeshKind::Sphere;
        r->material = &glass;
        // The spheres stand at z = 0, 3, 6 and 9 with the camera at z = -10, so they are spawned
        // near to far. The expected order, 9, 6, 3, 0, can't come from spawn order.
        r->node()->SetPosition(Vec3(0, 0, static_cast<float>(i) * 3.0f));
    }
    // Adds a renderer that must not be gathered: the final total of 34 is the 30 boxes and 4
    // spheres alone.
    auto* hidden = f.Spawn("Hidden")->AddComponent<MeshRenderer>();
    hidden->node()->SetActive(false);

    RenderFrame frame;
    ASSERT_TRUE(GatherRenderFrame(f.scene(), nullptr, Vec2(540, 960), frame));
    EXPECT_EQ(frame.opaque[static_cast<size_t>(MeshKind::Box)].instances.size(), 30u);
    // Column 3 of a model matrix holds its translation, so model[3].z in the loop below is each
    // sphere's world z.
    const auto& blended = frame.transparent[static_cast<size_t>(MeshKind::Sphere)].instances;
    ASSERT_EQ(blended.size(), 4u);
    // Far to near from the camera.
    for (size_t i = 1; i < blended.size(); ++i)
        EXPECT_GT(blended[i - 1].model[3].z, blended[i].model[3].z);
    EXPECT_EQ(frame.instanceCount(), 34u);
}

TEST(RenderFrameGather, DrawsNothingWithoutACamera) {
    test::SceneFixture f;
    // There is something to draw, so the empty frame is down to the absent camera and not to an
    // empty scene.
    f.Spawn("Box")->AddComponent<MeshRenderer>();
    RenderFrame frame;
    EXPECT_FALSE(GatherRenderFrame(f.scene(), nullptr, Vec2(540, 960), frame));
    EXPECT_EQ(frame.instanceCount(), 0u);
}

}  // namespace
}  // namespace gf
