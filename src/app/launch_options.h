// The command line of `gatefall`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gf {

struct LaunchOptions {
    bool headless = false;
    std::string dataDir;     // empty: the user's data directory
    std::string contentDir;  // empty: the content folder the game was built with
    /// Hidden (not in --help): scene files build their top-level nodes last to first, so the
    /// end-to-end scripts can show that nothing depends on that order.
    bool reverseRoots = false;
    std::optional<int> level;
    std::string scene;
    std::optional<int> character;
    std::optional<uint64_t> seed;
    std::optional<float> fixedDt;
    std::optional<int> frames;
    std::optional<float> seconds;
    std::string script;
    std::optional<uint64_t> monkey;  // the seed of a monkey run
    std::string screenshot;
    float screenshotAt = 0.0f;
    std::string report;
    std::string record;       // write a replay of this run here
    std::string replay;       // play this replay back instead of the devices and the clock
    std::string reportState;  // write the state report (docs/replays.md) here
    // The bot (docs/autoplay.md).
    bool autoplay = false;
    std::vector<int> autoplayLevels;      // --levels: empty, the current level
    std::vector<uint64_t> autoplaySeeds;  // --seeds: empty, --seed or a random one
    std::optional<int> autoplayRevives;
    std::string autoplayCards;        // upgrade ids by preference, comma separated
    std::optional<int> autoplayJobs;  // runs at once when there are several
    bool validate = false;
    bool printDefaults = false;
    bool help = false;
};

/// Fills `out`; false with `error` naming the bad option.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
const char* LaunchUsage();
/// $XDG_DATA_HOME/gatefall, else ~/.local/share/gatefall, else ./gatefall-data.
std::string DefaultDataDir();

}  // namespace gf
