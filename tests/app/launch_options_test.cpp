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

TEST(LaunchOptionsTest, AutoplayIsRefusedUntilThereIsABot) {
    std::string error;
    EXPECT_FALSE(Parses({"--autoplay"}, error));
    EXPECT_EQ(error, "unknown option --autoplay");
    EXPECT_EQ(std::string(LaunchUsage()).find("autoplay"), std::string::npos);
}

}  // namespace
}  // namespace gf
