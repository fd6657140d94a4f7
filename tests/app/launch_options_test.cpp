// The command line offers only what the game does: every option the usage text names parses,
// and an option with nothing behind it is refused rather than silently ignored.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/launch_options.h"

namespace gf {
namespace {

bool Parses(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "gatefall");
    LaunchOptions options;
    return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(LaunchOptionsTest, EveryOptionInTheUsageTextParses) {
    const std::string usage = LaunchUsage();
    const std::regex line(R"(\n  (--[a-z-]+)( [A-Z]+)?)");
    int named = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), line);
         it != std::sregex_iterator(); ++it, ++named) {
        const std::string option = (*it)[1];
        std::vector<const char*> args = {option.c_str()};
        if ((*it)[2].matched) args.push_back("1");
        std::string error;
        EXPECT_TRUE(Parses(args, error)) << option << ": " << error;
    }
    EXPECT_GT(named, 10);
}

// The bot's level and seed lists: a number, a range, a list of both; anything else is refused
// with the option named, so a typo never plays a different set of runs.
TEST(LaunchOptionsTest, AutoplayListsParseOrAreRefused) {
    struct Case {
        const char* text;
        std::vector<int> levels;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"3", {3}},  {"1-3", {1, 2, 3}}, {"1-2,5", {1, 2, 5}}, {"4,4", {4, 4}}, {"0", {}},
        {"3-1", {}}, {"", {}},           {"1,", {}},           {"a", {}},       {"1-", {}},
        {"-2", {}},  {"1-1000000", {}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = {"gatefall", "--autoplay", "--levels", c.text};
        LaunchOptions options;
        std::string error;
        const bool ok =
            ParseLaunchOptions(static_cast<int>(args.size()), args.data(), options, error);
        EXPECT_EQ(ok, !c.levels.empty()) << c.text << ": " << error;
        if (ok) {
            EXPECT_EQ(options.autoplayLevels, c.levels) << c.text;
        } else {
            EXPECT_EQ(error.rfind("--levels: \"", 0), 0u) << error;
        }
    }
    // Seeds start at 0, and take the same forms.
    std::vector<const char*> args = {"gatefall", "--autoplay", "--seeds", "0-2,9"};
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions(static_cast<int>(args.size()), args.data(), options, error));
    EXPECT_EQ(options.autoplaySeeds, (std::vector<uint64_t>{0, 1, 2, 9}));
}

}  // namespace
}  // namespace gf
