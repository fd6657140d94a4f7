// The effects bus around the upgrade choice: at its play level through the glow's second,
// silent once the cards are on screen, back when one is taken.
#include <gtest/gtest.h>

#include "audio/mixer_controller.h"
#include "audio/sound_manager.h"
#include "framework/game_events.h"
#include "platform/audio/audio_mixer.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "scene_fixture.h"
#include "ui/ui_manager.h"

namespace gf {
namespace {

TEST(UpgradeChoiceMixer, TheEffectsBusIsSilentOnlyWhileTheCardsAreShown) {
    test::SceneFixture f;
    auto* events = f.Spawn("Round")->AddComponent<GameEvents>();
    auto* ui = f.Spawn("HUD")->AddComponent<UI_Manager>();
    Node* sounds = f.Spawn("Sounds");
    sounds->SetActive(false);
    auto* mixer = sounds->AddComponent<MixerController>();
    mixer->masterMixer = f.engine().resources().Load<AudioMixer>("audio/MasterMixer");
    sounds->AddComponent<SoundManager>();
    sounds->SetActive(true);
    f.Frames(1);
    events->StartRound();
    auto effects = [&] {
        float db = 1.0f;
        EXPECT_TRUE(mixer->masterMixer->GetFloat(MixerController::EffectsVolume, db));
        return db;
    };
    ASSERT_EQ(effects(), MixerController::kEffectsPlayDb);

    ui->RestrictUpgradePanel(true);
    f.Simulate(0.9f);
    EXPECT_EQ(effects(), MixerController::kEffectsPlayDb);
    f.Simulate(0.2f);
    EXPECT_EQ(effects(), MixerController::kMutedDb);
    ui->RestrictUpgradePanel(false);
    EXPECT_EQ(effects(), MixerController::kEffectsPlayDb);
}

}  // namespace
}  // namespace gf
