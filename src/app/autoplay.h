// `gatefall --autoplay`: the bot plays the current level (or --level N) to its result and prints
// one JSON line of figures; with --levels and --seeds it plays every pair, each in a process of
// its own (--jobs at once), and prints their lines in order. docs/autoplay.md has the whole story.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_options.h"

namespace gf {

class Engine;

/// Exit codes: 0 every run won; 1 a run lost, timed out or failed to start.
inline constexpr int kAutoplayLost = 1;

/// The autoplay options hold together (a known card name, --levels within the build list, ...);
/// false with `error`, one line for stderr.
bool CheckAutoplayOptions(const LaunchOptions& options, int levelCount, std::string& error);

/// Level and seed pairs the options ask to play (1 without --levels and --seeds).
size_t AutoplayRunCount(const LaunchOptions& options);

/// Whether the runs go to child processes (several runs, or a report to write).
bool AutoplayInChildren(const LaunchOptions& options);

/// The level and the seed this process plays: --level and --seed, or the one value of --levels
/// and --seeds when they name a single run, which plays here rather than in a child.
std::optional<int> LevelToPlay(const LaunchOptions& options);
std::optional<uint64_t> SeedToPlay(const LaunchOptions& options);

/// One run in this process on the booted `engine` (level and seed already chosen), in a window
/// unless headless. Prints its JSON line; returns its exit code.
int RunAutoplay(Engine& engine, const LaunchOptions& options, const std::string& dataDir,
                uint64_t seed);

/// Several runs, a child process each (this program, with --level and --seed), `jobs` at once;
/// each child gets a fresh data folder below `dataDir`. `self` is this program's path. Prints
/// every run's line in run order, and with --report writes the balance report.
int RunAutoplayBatch(const LaunchOptions& options, const std::string& self,
                     const std::string& dataDir);

}  // namespace gf
