// The balance report sums the bot's runs up per level as a designer reads them: the win rate
// over every run, the time to win over the wins alone, each card counted, and a page that needs
// nothing from elsewhere to show its plots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay_report.h"

namespace gf::autoplay {
namespace {

using Json = nlohmann::json;

Json RunLine(int level, const char* result, double time, int deaths,
             std::vector<std::string> cards) {
    return {{"level", level},    {"seed", 1},        {"result", result}, {"time", time},
            {"damageTaken", 30}, {"deaths", deaths}, {"revives", 0},     {"kills", 5},
            {"experience", 100}, {"levelUps", 1},    {"ingots", 2},      {"cards", cards}};
}

TEST(AutoplayReportTest, SumsUpEachLevelOverItsRuns) {
    const std::vector<Json> runs = {
        RunLine(2, "win", 100.0, 0, {"Damage"}),
        RunLine(1, "loss", 40.0, 2, {}),
        RunLine(2, "win", 140.0, 1, {"Damage", "Health"}),
        RunLine(2, "timeout", 1800.0, 0, {}),
        RunLine(1, "win", 60.0, 0, {"Health"}),
    };
    const Json summary = SummariseRuns(runs);
    EXPECT_EQ(summary["runs"], 5);
    EXPECT_EQ(summary["wins"], 3);
    ASSERT_EQ(summary["levels"].size(), 2u);
    const Json& one = summary["levels"][0];
    const Json& two = summary["levels"][1];
    EXPECT_EQ(one["level"], 1);  // in level order, whatever the order of the runs
    EXPECT_DOUBLE_EQ(one["winRate"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(two["winRate"].get<double>(), 2.0 / 3.0);
    // A loss or a timeout has no time to win: it would pull the mean toward the time limit.
    EXPECT_EQ(two["timeToWin"]["values"], (Json{100.0, 140.0}));
    EXPECT_DOUBLE_EQ(two["timeToWin"]["mean"].get<double>(), 120.0);
    EXPECT_DOUBLE_EQ(one["deaths"]["mean"].get<double>(), 1.0);
    EXPECT_EQ(two["cards"], (Json{{"Damage", 2}, {"Health", 1}}));
    EXPECT_EQ(two["results"], (Json{{"timeout", 1}, {"win", 2}}));
    // A level no run won shows no time, not zero.
    const Json lost = SummariseRuns({RunLine(3, "loss", 50.0, 2, {})});
    EXPECT_TRUE(lost["levels"][0]["timeToWin"]["mean"].is_null());
}

TEST(AutoplayReportTest, ThePageDrawsItsOwnPlotsAndFetchesNothing) {
    const Json summary =
        SummariseRuns({RunLine(1, "win", 60.0, 0, {"Damage"}), RunLine(1, "loss", 30.0, 1, {})});
    const std::string page = BalancePage(summary, "Levels <1>");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("Levels &lt;1&gt;"), std::string::npos);  // the title escaped
    for (const char* outside : {"<script", "http:", "https:", "src=", "href=", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_NE(page.find("<td>50%</td>"), std::string::npos);
    EXPECT_NE(page.find("<th>Damage</th>"), std::string::npos);
}

TEST(AutoplayReportTest, TheTwoFilesOfAReport) {
    struct Case {
        const char* given;
        const char* json;
        const char* html;
    };
    for (const Case& c :
         std::vector<Case>{{"out/index.html", "out/index.json", "out/index.html"},
                           {"out/balance.json", "out/balance.json", "out/balance.html"},
                           {"report", "report", "report.html"}}) {
        const ReportFiles files = ReportFilesFor(c.given);
        EXPECT_EQ(files.json, c.json) << c.given;
        EXPECT_EQ(files.html, c.html) << c.given;
    }
}

}  // namespace
}  // namespace gf::autoplay
