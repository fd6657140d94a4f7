// The upgrade choice on the HUD: a level-up glows and fills the cards at once, stops play and
// slides the panel in one real second later, and a card taken undoes it all; the pause it holds
// runs only in a started round and only while nothing else holds one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/effect_cues.h"
#include "upgrade_choice_fixture.h"

namespace gf {
namespace {

using test::UpgradeChoiceFixture;
constexpr Vec2 kHidden = UpgradeChoiceFixture::kShown - Vec2(0.0f, UI_Manager::kPanelHiddenRise);

TEST(UpgradeChoice, ThePanelWaitsAboveTheScreenUntilALevelUp) {
    UpgradeChoiceFixture s;
    EXPECT_EQ(s.panel->position, kHidden);
    EXPECT_EQ(s.panel->alpha, 0.0f);  // a tall panel would reach into the screen from up there
    EXPECT_EQ(s.ui->upgradePanelPos, UpgradeChoiceFixture::kShown);
    EXPECT_FALSE(s.panel->interactable);
    EXPECT_FALSE(s.fakeBar->enabled());
    EXPECT_FALSE(s.glow->isPlaying());
}

TEST(UpgradeChoice, ALevelUpGlowsAtOnceAndStopsPlayARealSecondLater) {
    UpgradeChoiceFixture s;
    s.StartRound();
    s.xp->currentXp = 40.0f;
    std::vector<std::string> sounds;
    const auto listening =
        cues::OneShotSound().AddListener([&](const std::string& clip) { sounds.push_back(clip); });
    s.Raise(true);
    // At once: the bar glows and sounds, experience stops counting, the panel waits hidden,
    // play runs on.
    EXPECT_TRUE(s.glow->isPlaying());
    EXPECT_EQ(sounds, std::vector<std::string>{"LevelUp"});
    cues::OneShotSound().RemoveListener(listening);
    EXPECT_FALSE(s.xp->calculateXp);
    EXPECT_EQ(s.panel->position, kHidden);
    s.f.Simulate(0.9f);
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_TRUE(s.SubPartsShown());
    EXPECT_FALSE(s.panel->interactable);
    EXPECT_FALSE(s.fade->forcedFadedIn);

    s.f.Simulate(0.2f);
    EXPECT_EQ(s.scale(), 0.0f);
    EXPECT_TRUE(s.ui->IsPausedFor(PauseReason::UpgradeChoice));
    EXPECT_FALSE(s.SubPartsShown());
    EXPECT_FALSE(s.stickGroup->interactable);
    EXPECT_TRUE(s.panel->interactable);
    EXPECT_EQ(s.panel->alpha, 1.0f);
    EXPECT_TRUE(s.fakeBar->enabled());
    EXPECT_EQ(s.ui->GetUpgradePanelForcedAlpha(), 1.0f);
    EXPECT_TRUE(s.fade->forcedFadedIn);
    // Sliding in on real time while game time stands still.
    EXPECT_GT(s.panel->position.y, kHidden.y);
    EXPECT_LT(s.panel->position.y, UpgradeChoiceFixture::kShown.y);
    s.f.Simulate(UI_Manager::kPanelSlideSeconds);
    EXPECT_EQ(s.panel->position, UpgradeChoiceFixture::kShown);
    EXPECT_EQ(s.xp->currentXp, 40.0f);

    s.Raise(false);  // a card taken
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_TRUE(s.SubPartsShown());
    EXPECT_TRUE(s.stickGroup->interactable);
    EXPECT_FALSE(s.panel->interactable);
    EXPECT_FALSE(s.fakeBar->enabled());
    EXPECT_FALSE(s.glow->isPlaying());
    EXPECT_EQ(s.xp->currentXp, 0.0f);
    EXPECT_TRUE(s.xp->calculateXp);
    EXPECT_FALSE(s.fade->forcedFadedIn);
    EXPECT_EQ(s.panel->alpha, 1.0f);  // seen sliding away
    s.f.Simulate(UI_Manager::kPanelSlideSeconds + 0.05f);
    EXPECT_EQ(s.panel->position, kHidden);
    EXPECT_EQ(s.panel->alpha, 0.0f);
}

// The cards are filled in the same call that starts the glow, from the handler's offer.
TEST(UpgradeChoice, TheThreeCardsShowTheHandlersOfferAtOnce) {
    UpgradeChoiceFixture s;
    if (!s.handler->AssignNewUpgrades()[0].upgrade)
        GTEST_SKIP() << "this build's upgrade handler draws no offers";
    s.StartRound();
    s.Raise(true);
    for (UI_UpgradeElement* card : s.cards) {
        EXPECT_FALSE(card->nameTxt->text.empty()) << card->node()->name();
        EXPECT_FALSE(card->iconImg->sprite.empty()) << card->node()->name();
    }
}

// A free start offer comes over the start screen: the level stays frozen through the choice
// and after the card, until PLAY; PLAY tapped behind a choice keeps play still until the card.
TEST(UpgradeChoice, BeforeTheRoundTheChoiceNeverSetsTimeRunning) {
    struct Case {
        const char* name;
        bool startDuringChoice;
    };
    for (Case c : {Case{"card, then play", false}, Case{"play, then card", true}}) {
        SCOPED_TRACE(c.name);
        UpgradeChoiceFixture s;
        ASSERT_EQ(s.scale(), 0.0f);
        s.Raise(true);
        s.f.Simulate(1.8f);
        EXPECT_EQ(s.scale(), 0.0f);
        EXPECT_EQ(s.panel->position, UpgradeChoiceFixture::kShown);
        if (c.startDuringChoice) {
            s.StartRound();
            EXPECT_EQ(s.scale(), 0.0f);
        }
        s.Raise(false);
        EXPECT_EQ(s.scale(), c.startDuringChoice ? 1.0f : 0.0f);
        if (!c.startDuringChoice) {
            s.StartRound();
            EXPECT_EQ(s.scale(), 1.0f);
        }
    }
}

// The settings panel opened over the choice: closing it leaves play paused behind the cards,
// and the card then lets it run.
TEST(UpgradeChoice, ClosingTheSettingsOverAChoiceKeepsThePause) {
    UpgradeChoiceFixture s;
    s.settingsPanel = s.f.Spawn("SettingsPanel");
    s.settingsPanel->SetActive(false);
    s.ui->settingsPanel = s.settingsPanel;
    s.StartRound();
    s.Raise(true);
    s.f.Simulate(1.1f);
    s.ui->OpenSettingsPanel();
    s.ui->CloseSettingsPanel();
    EXPECT_EQ(s.scale(), 0.0f);
    s.Raise(false);
    EXPECT_EQ(s.scale(), 1.0f);
}

// The panel is tapped only while it is shown: a card cannot be taken during the glow's second.
TEST(UpgradeChoice, ACardTakenDuringTheGlowEndsTheChoiceWithoutPausing) {
    UpgradeChoiceFixture s;
    s.StartRound();
    s.Raise(true);
    s.f.Simulate(0.5f);
    s.Raise(false);
    s.f.Simulate(1.0f);
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_FALSE(s.ui->IsPausedFor(PauseReason::UpgradeChoice));
    EXPECT_TRUE(s.SubPartsShown());
    EXPECT_EQ(s.panel->position, kHidden);
}

}  // namespace
}  // namespace gf
