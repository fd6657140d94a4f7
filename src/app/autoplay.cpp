/*
 * Plays levels with the bot and reports the results as JSON lines and an exit code.
 * CheckAutoplayOptions has to accept the options before a runner starts, and AutoplayInChildren
 * tells which runner fits. RunAutoplay plays one run in this process and prints its tally.
 * RunAutoplayBatch starts a child process for each pair of level and seed, captures its output in
 * the run's own folder, and prints the results in the order of the runs, whichever child ends
 * first.
 */
#include "app/autoplay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/autoplay_report.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/codec.h"
#include "platform/window/window_loop.h"

// POSIX leaves this declaration to the program; passing it on gives the children this process's
// environment.
extern char** environ;

namespace gf {
namespace {

std::optional<UpgradeID> UpgradeByName(std::string_view name) {
    for (const auto& [member, value] : EnumMembers<UpgradeID>::members)
        if (member == name) return static_cast<UpgradeID>(value);
    return std::nullopt;
}

// Keeps the order given, which becomes the bot's card preference. An empty text gives an empty
// list and succeeds, while an empty name between two commas is an error. After a failure, out
// holds the names before the bad one.
bool ParseCards(const std::string& text, std::vector<UpgradeID>& out, std::string& error) {
    out.clear();
    std::stringstream in(text);
    for (std::string name; std::getline(in, name, ',');) {
        const std::optional<UpgradeID> id = UpgradeByName(name);
        if (!id) {
            std::string known;
            for (const auto& [member, value] : EnumMembers<UpgradeID>::members)
                known += (known.empty() ? "" : ", ") + std::string(member);
            error = "--cards: \"" + name + "\" is no upgrade id (" + known + ")";
            return false;
        }
        out.push_back(*id);
    }
    return true;
}

}  // namespace

// A report needs the batch path even for a single run, because that is where it gets written.
bool AutoplayInChildren(const LaunchOptions& options) {
    return options.autoplay && (AutoplayRunCount(options) > 1 || !options.report.empty());
}

namespace {

// The plain option, or a list's lone value when the lists name a single run played here.
template <class T>
std::optional<T> ToPlay(const LaunchOptions& options, const std::optional<T>& plain,
                        const std::vector<T>& list) {
    // With one seed listed, 7, and no report, the run is played here and 7 is returned. With two
    // seeds the children each get their own, so this returns the plain option.
    if (plain || !options.autoplay || AutoplayInChildren(options) || list.size() != 1) return plain;
    return list.front();
}

}  // namespace

std::optional<int> LevelToPlay(const LaunchOptions& options) {
    return ToPlay(options, options.level, options.autoplayLevels);
}

std::optional<uint64_t> SeedToPlay(const LaunchOptions& options) {
    return ToPlay(options, options.seed, options.autoplaySeeds);
}

// An empty list counts as one choice: two levels and three seeds make 6 runs, two levels and no
// seeds make 2.
size_t AutoplayRunCount(const LaunchOptions& options) {
    return std::max<size_t>(options.autoplayLevels.size(), 1) *
           std::max<size_t>(options.autoplaySeeds.size(), 1);
}

// Returns true with error untouched, or false with the reason in it. Bot options without
// --autoplay are refused rather than ignored.
bool CheckAutoplayOptions(const LaunchOptions& options, int levelCount, std::string& error) {
    const bool botOnly = !options.autoplayLevels.empty() || !options.autoplaySeeds.empty() ||
                         options.autoplayRevives || !options.autoplayCards.empty() ||
                         options.autoplayJobs;
    if (!options.autoplay) {
        if (botOnly) error = "--levels, --seeds, --revives, --cards and --jobs go with --autoplay";
        return !botOnly;
    }
    if (!options.script.empty() || options.monkey)
        return error = "--autoplay runs without --script and --monkey", false;
    if (options.level && !options.autoplayLevels.empty())
        return error = "--autoplay takes --level or --levels, not both", false;
    if (options.seed && !options.autoplaySeeds.empty())
        return error = "--autoplay takes --seed or --seeds, not both", false;
    // Levels count up from 1, so with a levelCount of 11 the highest accepted is 10.
    for (int level : options.autoplayLevels)
        if (level >= levelCount)
            return error = "--levels " + std::to_string(level) + ": the levels are 1 to " +
                           std::to_string(levelCount - 1),
                   false;
    // Parsed here just to check the names; the list is thrown away and RunAutoplay parses the text
    // again.
    std::vector<UpgradeID> cards;
    if (!ParseCards(options.autoplayCards, cards, error)) return false;
    if ((AutoplayRunCount(options) > 1 || !options.report.empty()) && !options.headless)
        return error = "--autoplay plays several runs, or writes a report, only with --headless",
               false;
    return true;
}

int RunAutoplay(Engine& engine, const LaunchOptions& options, const std::string& dataDir,
                uint64_t seed) {
    autoplay::BotSettings settings;
    if (options.autoplayRevives) settings.revives = *options.autoplayRevives;
    std::string error;
    // The result is not looked at, which relies on CheckAutoplayOptions having accepted the same
    // text.
    if (!options.autoplayCards.empty())
        ParseCards(options.autoplayCards, settings.cardPreference, error);
    autoplay::Bot bot(settings);
    bot.tally().seed = seed;

    // Stays null in a headless run, and the frame function below chooses its path by that.
    std::unique_ptr<WindowSession> window;
    if (!options.headless) {
        window = WindowSession::Open(engine, error);
        if (!window) {
            std::fprintf(stderr, "gatefall: %s\n", error.c_str());
            return 1;
        }
        window->SetScreenshotFolder(dataDir);
    }
    autoplay::PlayLimits limits;
    if (options.seconds) limits.seconds = *options.seconds;
    limits.frames = options.frames;
    // In a window, --screenshot FILE --at S takes a picture of the bot's play at S seconds.
    bool pictureTaken = options.screenshot.empty();
    // Runs one frame for PlayToResult; false means the window's own frame asked to stop.
    const auto frame = [&](float real) {
        if (!window) {
            engine.Frame(real);
            return true;
        }
        if (!window->Frame(real, /*playerInput=*/false)) return false;
        if (!pictureTaken && engine.time().unscaledTime >= options.screenshotAt) {
            // Set before saving, so a failed save is reported once and not tried again on each
            // later frame.
            pictureTaken = true;
            std::string pictureError;
            if (!window->SaveScreenshot(options.screenshot, pictureError))
                std::fprintf(stderr, "gatefall: %s\n", pictureError.c_str());
        }
        return true;
    };
    autoplay::PlayToResult(engine, bot, frame, limits);
    autoplay::Tally& tally = bot.tally();
    if (tally.result == "timeout") {
        // Goes to stderr, which keeps stdout for the tally that a batch parent reads back.
        std::fprintf(stderr,
                     "gatefall: --autoplay: level %d, seed %llu: no result after %.0f s "
                     "(the bot was %s)\n",
                     tally.level, static_cast<unsigned long long>(tally.seed),
                     engine.time().unscaledTime, bot.doing().c_str());
    }
    // dump() without an indent writes a single line starting with a brace, the form
    // RunAutoplayBatch searches for.
    std::printf("%s\n", tally.ToJson().dump().c_str());
    std::fflush(stdout);
    // A timeout, like any result other than a win, returns kAutoplayLost.
    return tally.result == "win" ? 0 : kAutoplayLost;
}

int RunAutoplayBatch(const LaunchOptions& options, const std::string& self,
                     const std::string& dataDir) {
    struct Run {
        int level;
        std::optional<uint64_t> seed;
        std::string folder;
        pid_t pid = 0;
        int exit = -1;
    };
    std::vector<Run> runs;
    // Level 0 stands for no level chosen; start then leaves out --level and the child decides.
    const std::vector<int> levels = options.autoplayLevels.empty()
                                        ? std::vector<int>{options.level.value_or(0)}
                                        : options.autoplayLevels;
    std::vector<std::optional<uint64_t>> seeds;
    for (uint64_t s : options.autoplaySeeds) seeds.emplace_back(s);
    // With no seed list there is still one entry, possibly empty, so the loops below make at least
    // one run.
    if (seeds.empty()) seeds.emplace_back(options.seed);
    const std::filesystem::path base = std::filesystem::path(dataDir) / "autoplay";
    // Levels form the outer loop: levels 1 and 2 with seeds 5 and 6 run as 1-5, 1-6, 2-5, 2-6, and
    // the output keeps that order.
    for (int level : levels)
        for (const std::optional<uint64_t>& seed : seeds)
            runs.push_back({level, seed,
                            (base / ("level" + std::to_string(level) + "-seed" +
                                     (seed ? std::to_string(*seed) : std::string("any"))))
                                .string()});

    // What each child shares with this run, and what makes it one run.
    std::vector<std::string> common = {self, "--autoplay", "--headless"};
    auto pass = [&](const char* flag, const std::string& value) {
        common.push_back(flag);
        common.push_back(value);
    };
    // Options that were not set are left out, so the child applies its own defaults. The lists,
    // --jobs and --report are not passed on: without them a child counts as one run and plays it
    // itself instead of starting children.
    if (!options.contentDir.empty()) pass("--content-dir", options.contentDir);
    if (options.fixedDt) pass("--fixed-dt", std::to_string(*options.fixedDt));
    if (options.character) pass("--character", std::to_string(*options.character));
    if (options.frames) pass("--frames", std::to_string(*options.frames));
    if (options.seconds) pass("--seconds", std::to_string(*options.seconds));
    if (options.autoplayRevives) pass("--revives", std::to_string(*options.autoplayRevives));
    if (!options.autoplayCards.empty()) pass("--cards", options.autoplayCards);

    // hardware_concurrency may return 0 when the count is unknown. The loop below needs jobs to be
    // at least 1 to start anything.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t jobs = static_cast<size_t>(options.autoplayJobs.value_or(static_cast<int>(cores)));
    std::map<pid_t, size_t> running;
    size_t next = 0;
    auto start = [&](Run& run) {
        std::error_code ec;
        std::filesystem::remove_all(run.folder, ec);  // every run starts from a fresh save
        std::filesystem::create_directories(run.folder, ec);
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--data-dir", run.folder});
        if (run.level > 0) args.insert(args.end(), {"--level", std::to_string(run.level)});
        if (run.seed) args.insert(args.end(), {"--seed", std::to_string(*run.seed)});
        // argv points into the strings of args, so args must stay unchanged until posix_spawn has
        // returned.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = run.folder + "/autoplay.json";
        // Redirects stdout alone; the child's stderr still reaches this process's stderr.
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int failed =
            posix_spawn(&run.pid, self.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns its error directly. The pid is unspecified after a failure, so it is
        // zeroed to keep the run out of the running map; 127 is the shells' code for a command not
        // found.
        if (failed) {
            run.pid = 0;
            run.exit = 127;
            std::fprintf(stderr, "gatefall: --autoplay: cannot start %s\n", self.c_str());
        }
    };
    // Fills the free slots, then waits for one child to end. With 5 runs and 2 jobs, runs 0 and 1
    // start together and run 2 starts when either ends.
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && running.size() < jobs) {
            start(runs[next]);
            if (runs[next].pid > 0) running[runs[next].pid] = next;
            ++next;
        }
        // Empty here means no start in this round succeeded. Waiting would have no child to wait
        // for, so go on to the next runs or finish.
        if (running.empty()) continue;
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        // Runs not yet collected when waiting fails keep their exit of -1.
        if (ended < 0) break;
        const auto it = running.find(ended);
        // waitpid(-1) collects any child of this process, including one this batch did not start.
        if (it == running.end()) continue;
        // A child killed by a signal gets the shells' code: signal 11 becomes 139.
        runs[it->second].exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        running.erase(it);
    }

    int lost = 0;
    std::vector<nlohmann::json> lines;
    for (const Run& run : runs) {
        std::ifstream in(run.folder + "/autoplay.json");
        std::string line, lastLine;
        // Keeps the last line that opens a JSON object, so other text the child printed to stdout
        // does no harm.
        while (std::getline(in, line))
            if (!line.empty() && line.front() == '{') lastLine = line;
        // A child that crashed or never started leaves no such line. The empty text then parses to
        // a discarded value instead of throwing, and an error record with the exit code takes its
        // place, so each run has a line and the failed one counts as lost.
        nlohmann::json figures = nlohmann::json::parse(lastLine, nullptr, /*exceptions=*/false);
        if (figures.is_discarded() || !figures.is_object())
            figures = {{"level", run.level},
                       {"seed", run.seed ? nlohmann::json(*run.seed) : nlohmann::json(nullptr)},
                       {"result", "error"},
                       {"exit", run.exit}};
        if (figures.value("result", "") != "win") ++lost;
        std::printf("%s\n", figures.dump().c_str());
        lines.push_back(std::move(figures));
    }
    std::fflush(stdout);
    if (!options.report.empty()) {
        const std::string title = fmt::format("Balance report: {} level(s), {} seed(s), {} runs",
                                              levels.size(), seeds.size(), runs.size());
        std::string error;
        // A report that cannot be written fails the batch even if every run was won.
        if (!autoplay::WriteReport(lines, options.report, title, error)) {
            std::fprintf(stderr, "gatefall: %s\n", error.c_str());
            return kAutoplayLost;
        }
    }
    return lost == 0 ? 0 : kAutoplayLost;
}

}  // namespace gf
