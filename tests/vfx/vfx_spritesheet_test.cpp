// The sprite-sheet image's fades: real time, so a paused game still fades; a request on an
// inactive node waits for it; a new request replaces the running fade.
#include <gtest/gtest.h>

#include "platform/widgets/image.h"
#include "scene_fixture.h"
#include "vfx/vfx_spritesheet.h"

namespace gf {
namespace {

struct Sheet {
    test::SceneFixture f;
    Image* img = nullptr;
    VfxSpritesheet* sheet = nullptr;
    const Color authored{1.0f, 0.6f, 0.2f, 0.9f};

    Sheet() {
        Node* n = f.Spawn("CastSheet");
        img = n->AddComponent<Image>();
        img->color = authored;
        sheet = n->AddComponent<VfxSpritesheet>();
        f.Frames(1);
    }
};

TEST(VfxSpritesheet, StartsInvisibleAndFadesInOverAQuarterSecondWhilePaused) {
    Sheet s;
    EXPECT_EQ(s.img->color, Color(1.0f, 0.6f, 0.2f, 0.0f));
    EXPECT_EQ(s.sheet->defaultColor, s.authored);
    s.f.time().timeScale = 0.0f;  // the upgrade choice or a cast pause
    s.sheet->ControlSpriteSheet(true);
    s.f.Simulate(0.125f);
    EXPECT_NEAR(s.img->color.a, 0.45f, 0.1f);  // half way, within a frame
    s.f.Simulate(0.15f);
    EXPECT_EQ(s.img->color, s.authored) << "ends exactly on the target";
    EXPECT_FALSE(s.sheet->fading());
    s.sheet->ControlSpriteSheet(false);
    s.f.Simulate(0.3f);
    EXPECT_EQ(s.img->color.a, 0.0f);
}

TEST(VfxSpritesheet, ARequestOnAnInactiveNodeWaitsForItToBecomeActive) {
    Sheet s;
    s.sheet->node()->SetActive(false);
    s.sheet->ControlSpriteSheet(true);
    EXPECT_TRUE(s.sheet->changeColorOnEnable);
    s.f.Simulate(0.5f);
    EXPECT_EQ(s.img->color.a, 0.0f);
    s.sheet->node()->SetActive(true);
    EXPECT_FALSE(s.sheet->changeColorOnEnable);
    s.f.Simulate(0.3f);
    EXPECT_EQ(s.img->color, s.authored);
}

TEST(VfxSpritesheet, ASheetOnANodeNeverActiveFadesToItsOwnColour) {
    const Color authored{0.2f, 0.8f, 0.4f, 0.7f};
    for (const bool fadeIn : {true, false}) {
        test::SceneFixture f;
        Node* n = f.Spawn("CastSheet");
        n->SetActive(false);
        auto* img = n->AddComponent<Image>();
        img->color = authored;
        auto* sheet = n->AddComponent<VfxSpritesheet>();
        sheet->ControlSpriteSheet(fadeIn);
        n->SetActive(true);
        f.Simulate(0.3f);
        EXPECT_EQ(img->color, fadeIn ? authored : Color(0.2f, 0.8f, 0.4f, 0.0f)) << fadeIn;
    }
}

TEST(VfxSpritesheet, ANewRequestStopsTheRunningFade) {
    Sheet s;
    s.sheet->ControlSpriteSheet(true);
    s.f.Simulate(0.1f);
    s.sheet->ControlSpriteSheet(false);
    s.f.Simulate(0.3f);
    // The fade in would have ended on the authored colour had it gone on.
    EXPECT_EQ(s.img->color.a, 0.0f);
    // Switched off mid-fade: the fade is gone with the node's routines, nothing runs.
    s.sheet->ControlSpriteSheet(true);
    s.sheet->node()->SetActive(false);
    EXPECT_FALSE(s.sheet->fading());
}

}  // namespace
}  // namespace gf
