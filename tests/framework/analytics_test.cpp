#include <gtest/gtest.h>

#include "analytics/analytics_tracker.h"
#include "analytics/social_app_tracker.h"
#include "game_fixture.h"

namespace gf {
namespace {

TEST(AnalyticsTest, ProgressionNames) {
    EXPECT_EQ(AnalyticsTracker::ProgressionName(3, 0), "Level_3 Loop0");
    EXPECT_EQ(AnalyticsTracker::ProgressionName(12, 4), "Level_12 Loop4");
}

TEST(AnalyticsTest, TheClientsStartOnceAtBoot) {
    test::GameFixture game;
    game.Launch();
    EXPECT_EQ(game.analytics.initializations, 1);
    EXPECT_EQ(game.social.initializeCalls, 1);
    EXPECT_TRUE(game.scene().FindPath("Analytics/Loader")->activeSelf());
}

TEST(AnalyticsTest, ResumingBeforeTheSocialClientIsReadySendsOneActivationOnceItIs) {
    test::GameFixture game;
    game.Launch();
    for (int i = 0; i < 3; ++i) {
        game.engine().SetAppPaused(true);
        game.engine().SetAppPaused(false);
        game.Frames(2);
    }
    EXPECT_EQ(game.social.activations, 0);
    EXPECT_EQ(game.social.initializeCalls, 1);  // asked once at creation; never again
    game.social.ready = true;
    game.Frames(3);
    EXPECT_EQ(game.social.activations, 1);
    game.engine().SetAppPaused(true);
    game.engine().SetAppPaused(false);
    EXPECT_EQ(game.social.activations, 2);  // ready now: at once
}

}  // namespace
}  // namespace gf
