/*
 * Checks when the game reports to its analytics and social clients, and what the default clients
 * write to disk. The boot and resume tests launch a GameFixture and read the call counters of its
 * two clients, with the social client's ready flag deciding when an activation may go out. The
 * last test loads the boot scene with the default clients instead and parses the file they leave
 * behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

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
    // Three resumes while the client is not ready must collapse into one pending activation, not
    // queue up as three.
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

namespace gf {
namespace {

TEST(AnalyticsFileTest, TheDefaultClientsAppendJsonLinesWithATimeStamp) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gf-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The fixture ends with this block, before the file is read back.
        test::SceneFixture f(test::GameFixture::Settings(dir.string()));
        f.engine().LoadSceneNow("boot");
        f.Frames(3);
        f.engine().SetAppPaused(true);
        f.engine().SetAppPaused(false);
    }
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // The order matters below: the level start comes third and the activation caused by the resume
    // comes last.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["service"], "analytics");
    EXPECT_EQ(lines[2]["status"], "start");
    EXPECT_EQ(lines[2]["name"], "Level_1 Loop0");
    EXPECT_EQ(lines[3]["service"], "social");
    EXPECT_EQ(lines[3]["event"], "activate");
    for (const auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gf
