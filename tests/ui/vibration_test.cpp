// The vibration setting: on, the hero's hits give a short rumble and his death a longer one
// (the killing hit leaves the death's running); off, the game never asks for one. Headless, the
// rumble reaches no device and fails nothing; it still counts what the game asked for.
#include <gtest/gtest.h>

#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/input/rumble.h"
#include "platform/prefs/prefs.h"
#include "player/player_brain.h"
#include "scene_fixture.h"
#include "ui/ui_vibration.h"

namespace gf {
namespace {

TEST(Vibration, TheHerosHitsAndDeathRumbleOnlyWithTheSettingOn) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        test::SceneFixture f;
        f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);
        f.engine().prefs().SetInt("VibrationState", setting);
        ASSERT_TRUE(f.engine().LoadSceneNow("boot"));
        f.Frames(4);  // the level opens, and the hero takes his character's health
        PlayerBrain* hero = PlayerBrain::Existing();
        const UI_Vibration* vibration = f.scene().FindPath("HUD")->GetComponent<UI_Vibration>();
        Rumble* rumble = Rumble::Current();
        ASSERT_TRUE(hero && vibration && rumble);
        EXPECT_FALSE(rumble->HasDevice());

        hero->TakeDamage(1.0f, Vec3(0, 0, 1));
        EXPECT_EQ(rumble->requests(), setting == 1 ? 1u : 0u);
        if (setting == 1) {
            EXPECT_EQ(rumble->lastMilliseconds(),
                      static_cast<uint32_t>(vibration->hitMilliseconds));
            EXPECT_FLOAT_EQ(rumble->lastStrength(), vibration->hitStrength);
        }
        hero->TakeDamage(1e6f, Vec3(0, 0, 1));
        EXPECT_EQ(rumble->requests(), setting == 1 ? 2u : 0u);
        if (setting == 1) {
            EXPECT_EQ(rumble->lastMilliseconds(),
                      static_cast<uint32_t>(vibration->deathMilliseconds));
        }
    }
}

}  // namespace
}  // namespace gf
