// The renderer drawing real pixels through SDL's offscreen driver: what the camera sees lands
// where it should, and the sun's shadow darkens the ground behind a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/window/screenshot.h"
#include "platform/window/window.h"
#include "scene_fixture.h"

namespace gf {
namespace {

class OffscreenRender : public ::testing::Test {
protected:
    // One window for the whole program, never closed: Mesa's driver stays loaded, so what it
    // keeps for itself is not taken for a leak when the sanitizers check at exit.
    static void SetUpTestSuite() {
        if (window_) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings ws;
        ws.width = 160;
        ws.height = 160;
        WindowError kind;
        window_ = Window::Open(ws, kind, openError_).release();
    }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no GL context: " << openError_;
        std::string error;
        render_ = fixture_.engine().GetSystem<RenderSystem>();
        ASSERT_NE(render_, nullptr);
        ASSERT_TRUE(render_->UseGpu(error)) << error;
        fixture_.engine().SetScreenSize(window_->drawableSize());

        red_.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
        white_.color = Color(1.0f);
        Node* cam = fixture_.Spawn("Camera");
        cam->SetPosition(Vec3(0.0f, 6.0f, -6.0f));
        cam->SetRotation(EulerDegrees(Vec3(45.0f, 0.0f, 0.0f)));
        camera_ = cam->AddComponent<Camera>();
        camera_->fieldOfView = 60.0f;
        Node* sun = fixture_.Spawn("Sun");
        // Straight down and away from the camera: the box's shadow falls behind it (+z).
        sun->SetRotation(EulerDegrees(Vec3(50.0f, 0.0f, 0.0f)));
        light_ = sun->AddComponent<DirectionalLight>();
        light_->shadowStrength = 1.0f;
        Node* ground = fixture_.Spawn("Ground");
        auto* g = ground->AddComponent<MeshRenderer>();
        g->mesh = MeshKind::Plane;
        g->material = &white_;
        box_ = fixture_.Spawn("Box");
        box_->SetPosition(Vec3(0.0f, 0.5f, 0.0f));
        auto* b = box_->AddComponent<MeshRenderer>();
        b->mesh = MeshKind::Box;
        b->material = &red_;
    }

    void TearDown() override {
        if (render_) render_->ReleaseGpu();
    }

    /// RGB (0..1) at a world point's pixel, after drawing the scene.
    Vec3 ColourAt(Vec3 world) {
        const Vec3 screen = camera_->WorldToScreenPoint(world);
        return PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    Vec3 PixelAt(int x, int y) {
        const Vec2 size = window_->drawableSize();
        ReadFramebufferPixels(size, pixels_);
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
        return Vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
    }

    test::SceneFixture fixture_;
    static inline Window* window_ = nullptr;
    static inline std::string openError_;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
    DirectionalLight* light_ = nullptr;
    Node* box_ = nullptr;
    Material red_, white_;
    std::vector<unsigned char> pixels_;
};

TEST_F(OffscreenRender, ARedBoxInTheMiddleOfTheViewIsRedInTheCentrePixel) {
    box_->SetPosition(camera_->node()->position() + camera_->node()->forward() * 8.0f);
    render_->DrawNow(fixture_.engine());
    const Vec2 size = window_->drawableSize();
    const Vec3 centre = PixelAt(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2));
    EXPECT_GT(centre.r, 0.35f);
    EXPECT_LT(centre.g, 0.15f);
    EXPECT_LT(centre.b, 0.15f);
    EXPECT_EQ(render_->stats().instances, 2u);
}

TEST_F(OffscreenRender, TheShadowDarkensTheGroundBehindTheBox) {
    render_->DrawNow(fixture_.engine());
    const Vec3 behind = ColourAt(Vec3(0.0f, 0.0f, 1.2f));
    const Vec3 aside = ColourAt(Vec3(2.5f, 0.0f, 1.2f));
    const float lumBehind = glm::dot(behind, Vec3(0.3f, 0.59f, 0.11f));
    const float lumAside = glm::dot(aside, Vec3(0.3f, 0.59f, 0.11f));
    EXPECT_LT(lumBehind, lumAside * 0.85f) << "behind " << lumBehind << ", aside " << lumAside;

    // Without the box nothing casts: the same ground is as bright as the open ground.
    box_->SetActive(false);
    render_->DrawNow(fixture_.engine());
    const float lumOpen = glm::dot(ColourAt(Vec3(0.0f, 0.0f, 1.2f)), Vec3(0.3f, 0.59f, 0.11f));
    EXPECT_NEAR(lumOpen, lumAside, 0.04f);
}

TEST_F(OffscreenRender, RenderersThatShareAMaterialKeepTheirOwnOverrides) {
    box_->SetPosition(camera_->node()->position() + camera_->node()->forward() * 8.0f);
    auto* other = fixture_.Spawn("Other")->AddComponent<MeshRenderer>();
    other->material = &red_;
    other->node()->SetPosition(Vec3(50.0f, 0.0f, 50.0f));
    ASSERT_TRUE(other->SetColor("_TintColor", Color(0.0f, 0.0f, 1.0f, 1.0f)));
    render_->DrawNow(fixture_.engine());
    const Vec2 size = window_->drawableSize();
    const Vec3 centre = PixelAt(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2));
    EXPECT_GT(centre.r, 0.35f);  // the shared material is untouched
    EXPECT_LT(centre.b, 0.15f);

    box_->GetComponent<MeshRenderer>()->SetColor("_TintColor", Color(0.0f, 1.0f, 0.0f, 1.0f));
    render_->DrawNow(fixture_.engine());
    const Vec3 green = PixelAt(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2));
    EXPECT_GT(green.g, 0.35f);
    EXPECT_LT(green.r, 0.15f);
}

}  // namespace
}  // namespace gf
