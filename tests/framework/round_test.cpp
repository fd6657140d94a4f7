/*
 * Plays rounds in a launched game and checks what each outcome does to game time, the saved level,
 * the HUD panels and the recorded analytics. The RoundTest cases begin after Launch, with level 1
 * open, time frozen and one start event already recorded, so most call StartRound first and expect
 * that event at the head of the list. They then drive the round through the event hub and step
 * time with Simulate. The LaunchTest cases build their own games to check which preferences a
 * launch writes and which it leaves alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "analytics/analytics_tracker.h"
#include "framework/game_events.h"
#include "framework/save_data.h"
#include "game_fixture.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

using Events = std::vector<std::string>;

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override { game.Launch(); }
    // Looked up on each call rather than kept, because a scene load can replace the hub.
    GameEvents* events() { return GameEvents::Existing(); }
    // False means either that the node is missing or that it or a parent is inactive.
    bool PanelShown(const char* name) {
        Node* n = game.scene().FindPath(std::string("HUD/") + name);
        return n && n->activeInHierarchy();
    }
    test::GameFixture game;
};

TEST_F(RoundTest, ALoadedLevelStaysFrozenUntilTheRoundStarts) {
    EXPECT_EQ(game.engine().activeSceneIndex(), 1);
    ASSERT_NE(events(), nullptr);
    // Taken after the launch frames, so the later comparison covers only the two simulated
    // seconds.
    const double gameTime = game.time().time;
    game.Simulate(2.0f);
    EXPECT_EQ(game.time().timeScale, 0.0f);
    EXPECT_EQ(game.time().time, gameTime);
    EXPECT_EQ(game.analytics.events, (Events{"start Level_1 Loop0"}));
    events()->StartRound();
    EXPECT_EQ(game.time().timeScale, 1.0f);
    EXPECT_TRUE(events()->HasRoundStarted());
    EXPECT_EQ(events()->OnGameStarted.RaiseCount(), 1u);
}

TEST_F(RoundTest, TheFiveSecondSignalCountsGameTimeOnly) {
    events()->StartRound();
    game.Simulate(3.0f);
    events()->ControlPause(true);
    game.Simulate(10.0f);
    events()->ControlPause(false);
    // Running time is now 3.0 + 1.9 = 4.9 s, as the 10 paused seconds do not count. The next 0.2 s
    // makes 5.1 and crosses the mark. At 0.02 s a frame, that leaves about five frames of margin
    // on either side.
    game.Simulate(1.9f);
    EXPECT_EQ(events()->OnFiveSecondsPassed.RaiseCount(), 0u);
    game.Simulate(0.2f);
    EXPECT_EQ(events()->OnFiveSecondsPassed.RaiseCount(), 1u);
    game.Simulate(10.0f);
    EXPECT_EQ(events()->OnFiveSecondsPassed.RaiseCount(), 1u);
}

TEST_F(RoundTest, AWinAdvancesTheSavedLevelBeforeTheResultPanelOpens) {
    events()->StartRound();
    game.Simulate(1.0f);
    events()->EndRound(true);
    // Read before any frame runs: the save happens inside EndRound. The stored level counts from
    // zero, so 1 is the second level.
    EXPECT_EQ(game.Pref("level"), 1);
    EXPECT_EQ(events()->OnGameEnded.RaiseCount(), 1u);
    EXPECT_EQ(events()->OnPlayerWon.RaiseCount(), 1u);
    // The two steps bracket the panel's delay: still hidden after 1.0 s, shown by 1.2 s.
    game.Simulate(1.0f);
    EXPECT_FALSE(PanelShown("WinPanel"));
    game.Simulate(0.2f);
    EXPECT_TRUE(PanelShown("WinPanel"));
    EXPECT_FALSE(PanelShown("InPlay"));
    // The event names the level just played, although the stored level has already moved on.
    EXPECT_EQ(game.analytics.events, (Events{"start Level_1 Loop0", "complete Level_1 Loop0"}));
}

TEST_F(RoundTest, ARoundEndsOnceAndTheFirstOutcomeStands) {
    events()->StartRound();
    events()->EndRound(false);
    // The late win must leave no trace: no level advance, no second event and no second raise of
    // OnGameEnded.
    events()->EndRound(true);
    game.Simulate(2.0f);
    EXPECT_TRUE(PanelShown("LosePanel"));
    EXPECT_FALSE(PanelShown("WinPanel"));
    EXPECT_EQ(game.Pref("level"), 0);  // a loss never changes the level
    EXPECT_EQ(game.analytics.events, (Events{"start Level_1 Loop0", "fail Level_1 Loop0"}));
    EXPECT_EQ(events()->OnGameEnded.RaiseCount(), 1u);
}

TEST_F(RoundTest, ARoundInADevelopmentSceneSendsNoLevelEvents) {
    game.engine().LoadSceneNow("dev/arena");
    game.Frames(2);
    ASSERT_NE(events(), nullptr);
    events()->StartRound();
    events()->EndRound(false);  // the hero's death
    game.Simulate(0.5f);
    EXPECT_EQ(game.analytics.events, (Events{"start Level_1 Loop0"}));  // level 1's, at launch
}

TEST_F(RoundTest, AfterARevivalTheRoundCanEndAgain) {
    events()->StartRound();
    events()->EndRound(false);
    // Long enough for the result panel's delay to run out, so the revival comes after the loss has
    // fully played out.
    game.Simulate(1.5f);
    events()->PlayerRevived();
    EXPECT_EQ(events()->OnPlayerRevived.RaiseCount(), 1u);
    events()->EndRound(true);
    // The count covers the whole test: one for the loss, one for the win after the revival.
    EXPECT_EQ(events()->OnGameEnded.RaiseCount(), 2u);
    game.Simulate(1.5f);
    EXPECT_TRUE(PanelShown("WinPanel"));
    EXPECT_EQ(game.Pref("level"), 1);
}

TEST_F(RoundTest, WinningTheLastLevelWrapsToTheFirstAndCountsALoop) {
    // Only the preference changes and the open scene is still level 1, so the Level_9 event below
    // shows that the name comes from the stored level.
    game.engine().prefs().SetInt("level", 8);
    events()->StartRound();
    events()->EndRound(true);
    EXPECT_EQ(game.Pref("level"), 0);
    EXPECT_EQ(game.Pref("loop"), 1);
    // Loop0 is the loop in which the level was played, though the stored loop is already 1.
    EXPECT_EQ(game.analytics.events.back(), "complete Level_9 Loop0");
    SaveData::Existing()->SaveLevelFinished();
    EXPECT_EQ(game.Pref("level"), 1);
}

TEST_F(RoundTest, TheTrackerHearsTheLoopCountedAtTheWrapAndNamesTheNextStageWithIt) {
    game.engine().prefs().SetInt("level", 8);
    events()->StartRound();
    events()->EndRound(true);
    ASSERT_NE(AnalyticsTracker::Existing(), nullptr);
    EXPECT_EQ(AnalyticsTracker::Existing()->LoopNum, 1);
    // Raised by hand in place of loading the next level. The stage number counts from one.
    GameEvents::StageStarted().Raise(1);
    EXPECT_EQ(game.analytics.events.back(), "start Level_1 Loop1");
}

TEST_F(RoundTest, ADuplicateHubMidRoundLeavesTimeRunning) {
    events()->StartRound();
    GameEvents* original = events();
    Node* stray = game.scene().CreateNode("Stray");
    stray->AddComponent<GameEvents>();
    // Checked before any frame runs: a new hub must not freeze time as the launched one did. The
    // stray's node is gone only after the next frame.
    EXPECT_EQ(game.time().timeScale, 1.0f);
    game.Frames(1);
    EXPECT_EQ(GameEvents::Existing(), original);
    EXPECT_EQ(game.scene().FindPath("Stray"), nullptr);
}

TEST(LaunchTest, FirstLaunchWritesTheFirstPlayDefaultsAndALaterOneChangesNothing) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and the removal clears leftovers from an earlier
    // run with the same id.
    const fs::path dir = fs::temp_directory_path() / ("gf-launch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner scope destroys the first game before the second opens the same directory, as a
        // real restart would.
        test::GameFixture game(dir.string());
        game.Launch();
        const std::pair<const char*, int> defaults[] = {
            {"FirstPlay", 1}, {"SoundState", 1}, {"ShopPurchased0", 1}, {"CurrentEquipped", 0},
            {"level", 0},     {"loop", 0},       {"JoystickState", 0},  {"VibrationState", 0}};
        for (auto [key, value] : defaults) EXPECT_EQ(game.Pref(key), value) << key;
        EXPECT_EQ(game.engine().activeSceneIndex(), 1);
        // The player turns the sound off and wears another character.
        SaveData::Existing()->SaveSettingState(SaveData::Setting::Sound, 0);
        SaveData::Existing()->SaveCurrentEquipped(3);
    }
    test::GameFixture game(dir.string());
    game.Launch();
    // Writing the defaults again would give 1 and 0, so 0 and 3 show that the second launch
    // skipped them.
    EXPECT_EQ(game.Pref("SoundState"), 0);
    EXPECT_EQ(game.Pref("CurrentEquipped"), 3);
    EXPECT_EQ(game.Pref("FirstPlay"), 1);
    fs::remove_all(dir);
}

TEST(LaunchTest, AFirstLaunchCutShortEarlierIsCompletedAndThePlayersChoicesStay) {
    // What a kill in the middle of an older build's first launch left behind.
    const std::vector<std::pair<const char*, int>> left[] = {
        {{"FirstPlay", 1}},
        {{"FirstPlay", 1}, {"SoundState", 0}},
        {{"FirstPlay", 1}, {"SoundState", 1}, {"ShopPurchased0", 1}, {"CurrentEquipped", 4}}};
    for (const auto& keys : left) {
        test::GameFixture game;
        // Set before Launch, because the bootstrap scene is where missing defaults are filled in.
        for (auto [key, value] : keys) game.engine().prefs().SetInt(key, value);
        game.Launch();
        EXPECT_EQ(game.Pref("ShopPurchased0"), 1) << keys.size();
        // Only presence is checked, since the value differs by case: 4 where it was preset, the
        // default elsewhere. The last loop compares the preset values.
        EXPECT_TRUE(game.engine().prefs().HasKey("CurrentEquipped")) << keys.size();
        EXPECT_TRUE(game.engine().prefs().HasKey("SoundState")) << keys.size();
        for (auto [key, value] : keys) EXPECT_EQ(game.Pref(key), value) << key;
    }
    test::GameFixture cut;
    cut.engine().prefs().SetInt("FirstPlay", 1);
    cut.Launch();
    EXPECT_EQ(cut.Pref("SoundState"), 1);  // the default the first launch meant
}

}  // namespace
}  // namespace gf
