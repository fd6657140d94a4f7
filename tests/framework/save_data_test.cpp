/*
 * Checks how the save store turns level numbers, loops, purchases and settings into preferences,
 * and how it behaves across scene loads. SetUp opens the bootstrap scene but runs no frame, so the
 * level loader has not acted yet; tests that need it to act step a frame themselves. Levels are
 * stored from 0 to 8 and read back through GetLevel as 1 to 9.
 */
#include <gtest/gtest.h>

#include "analytics/analytics_tracker.h"
#include "framework/level_loader.h"
#include "framework/save_data.h"
#include "game_fixture.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.engine().LoadSceneNow("boot");
        save = SaveData::Existing();
        ASSERT_NE(save, nullptr);
    }
    test::GameFixture game;
    SaveData* save = nullptr;
};

TEST_F(SaveDataTest, TheDeveloperLevelFieldAcceptsOnlyLevelsOneToNine) {
    // Pairs of typed and stored level: 5 is stored as 4, and anything outside 1 to 9, even 0 or
    // -3, becomes the last level, 8.
    const std::pair<int, int> cases[] = {{5, 4}, {1, 0}, {9, 8}, {12, 8}, {0, 8}, {-3, 8}};
    for (auto [typed, stored] : cases) {
        save->ManualLevelIndexSetup(typed);
        EXPECT_EQ(game.Pref("level"), stored) << "typed " << typed;
    }
    EXPECT_EQ(save->GetLevel(), 9);
}

TEST_F(SaveDataTest, ASavedLevelBeyondTheBuildReadsAsTheFirst) {
    // 9 is the first stored value past the end, as the ninth level is stored as 8.
    for (int saved : {9, 20, -1}) {
        game.engine().prefs().SetInt("level", saved);
        EXPECT_EQ(save->GetLevel(), 1) << saved;
    }
    game.engine().prefs().SetInt("level", 20);
    save->SaveLevelFinished();  // the level just played was the first
    // The stored 20 counts as 0, so finishing gives 1, neither 21 nor a wrap to 0.
    EXPECT_EQ(game.Pref("level"), 1);
}

TEST_F(SaveDataTest, WrappingWithoutATrackerStillCountsTheLoop) {
    AnalyticsTracker::Existing()->node()->Destroy();
    // The tracker is gone only once a frame has run.
    game.Frames(1);
    ASSERT_EQ(AnalyticsTracker::Existing(), nullptr);
    game.engine().prefs().SetInt("level", 8);
    save->SaveLevelFinished();
    EXPECT_EQ(game.Pref("level"), 0);
    EXPECT_EQ(game.Pref("loop"), 1);
}

TEST_F(SaveDataTest, ShopAndSettingsKeys) {
    save->SaveShopPurchasedItem(7);
    EXPECT_EQ(game.Pref("ShopPurchased7"), 1);
    EXPECT_TRUE(save->IsShopItemPurchased(7));
    game.engine().prefs().SetInt("ShopPurchased6", 2);
    EXPECT_FALSE(save->IsShopItemPurchased(6));  // only 1 means owned
    save->SaveSettingState(SaveData::Setting::Joystick, 1);
    save->SaveSettingState(SaveData::Setting::Vibration, 1);
    EXPECT_EQ(game.Pref("JoystickState"), 1);
    EXPECT_EQ(game.Pref("VibrationState"), 1);
    save->SaveIngots(40);
    EXPECT_EQ(save->GetIngots(), 40);
}

TEST_F(SaveDataTest, AManualLoadOpensItsSceneAndSavesItAsTheLevel) {
    LevelLoader* loader = LevelLoader::Existing();
    // Must be set before the first frame, when the loader decides what to open.
    loader->manualLoad = true;
    loader->manualLoadIndex = 4;
    game.Frames(1);  // first enabled: LoadLevel, applied at the end of the frame
    EXPECT_EQ(game.engine().activeSceneIndex(), 4);
    EXPECT_EQ(game.Pref("level"), 3);
    EXPECT_EQ(save->GetLevel(), 4);
    EXPECT_EQ(SaveData::Existing(), save);  // it survived the load
}

TEST_F(SaveDataTest, ASecondBootstrapBringsNoSecondStore) {
    LevelLoader* loader = LevelLoader::Existing();
    game.Frames(1);
    game.engine().LoadSceneNow("boot");
    game.Frames(1);
    EXPECT_EQ(SaveData::Existing(), save);
    EXPECT_EQ(LevelLoader::Existing(), loader);
    // Existing() returns a single store and could hide a duplicate, so the scene's stores are
    // counted too.
    std::vector<SaveData*> stores;
    game.scene().FindComponents(stores, true);
    EXPECT_EQ(stores.size(), 1u);
}

}  // namespace
}  // namespace gf
