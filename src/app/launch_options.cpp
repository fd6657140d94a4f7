/*
 * Turns the command line into LaunchOptions, reading from left to right and stopping at the first
 * argument it cannot accept, with a message in `error`. Each option takes its value from the
 * following argument through two small helpers, and numbers and lists go through strict parsers
 * that refuse leftover characters. Only what the text and the file system can tell is checked
 * here; limits that depend on the loaded content, and some conflicts between options, are left to
 * RunGame.
 */
#include "app/launch_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

namespace gf {
namespace {

constexpr double kMaxFixedDt = 1.0;     // a longer frame steps physics through walls
constexpr double kMaxRunSeconds = 1e6;  // about eleven days

// True only when the whole text is one number in range: "12" passes, "12x" and "" do not. For an
// integer, `out` may already have been written when this returns false ("12x" leaves 12 there), so
// callers must not use it then.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod needs a terminated string, which a string_view does not promise. It also accepts
        // "inf" and "nan", which the isfinite test below turns away.
        const std::string s(text);
        const double v = std::strtod(s.c_str(), &end);
        // Beyond T's range the conversion would be undefined (a float of 1e39 is infinity).
        if (s.empty() || *end != '\0' || !std::isfinite(v) ||
            std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars takes no leading plus sign or space, and a minus sign only for signed types,
        // so "-5" is refused as a seed.
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

/// "3", "1-9" or "1,4,7" (the forms mix: "1-3,7"), each at least `least`; false when empty,
/// malformed or too long a range.
template <class T>
bool ParseList(std::string_view text, T least, std::vector<T>& out) {
    // The cap on the whole list, not on one range, so that a mistyped range cannot fill the
    // memory.
    constexpr size_t kMaxRuns = 100000;
    out.clear();
    while (!text.empty()) {
        // Cuts off one part per turn: "1-3,7" gives "1-3", which adds 1, 2 and 3, then "7".
        // Repeated numbers are kept, so "4,4" gives two entries.
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const size_t dash = part.find('-');
        T a{}, b{};
        // A part that starts with a dash has nothing before it, so "-3" fails here, as does the
        // empty part in ",1".
        if (!ParseNumber(part.substr(0, dash), a)) return false;
        b = a;
        if (dash != std::string_view::npos && !ParseNumber(part.substr(dash + 1), b)) return false;
        // The range adds b - a + 1 numbers, which must fit in the room left. On an empty list
        // "1-100000" has a difference of 99999 and passes, while "1-100001" is refused. Testing b
        // < a first keeps the subtraction from going below zero.
        if (a < least || b < a || static_cast<uint64_t>(b - a) >= kMaxRuns - out.size())
            return false;
        // Ends on equality instead of testing v <= b: when b is the largest value of T, that test
        // would always hold and v would run past the end of its type.
        for (T v = a;; ++v) {
            out.push_back(v);
            if (v == b) break;
        }
        if (comma != std::string_view::npos && text.empty()) return false;  // "1," ends short
    }
    return !out.empty();
}

}  // namespace

// The text is fixed, so the defaults it names, such as 20000 monkey frames, must be kept in step
// with the code by hand.
const char* LaunchUsage() {
    return "usage: gatefall [options]\n"
           "  --headless           no window, no sound device\n"
           "  --data-dir DIR       save store, log and analytics (default: the user's data "
           "directory)\n"
           "  --content-dir DIR    read content from DIR instead of the built-in folder\n"
           "  --level N            open level N, 1 to the last level (saved as the current level)\n"
           "  --scene NAME         open a scene by its content name, e.g. dev/arena\n"
           "  --character N        wear character N (one of the characters' ids)\n"
           "  --seed N             seed of the random generators\n"
           "  --fixed-dt S         every frame lasts S seconds (above 0, at most 1)\n"
           "  --frames N           run N frames, then quit (caps a script too)\n"
           "  --seconds S          run S seconds of real (unscaled) time, then quit (caps a script "
           "too)\n"
           "  --script FILE        run a test-driver script (docs/test-driver.md); in a "
           "window unless --headless\n"
           "  --monkey SEED        random drags, taps and keys for --frames N (default 20000), "
           "checking the game after every frame; with --headless\n"
           "  --record FILE        write a replay of the run: seed, content hash, every frame's "
           "input\n"
           "  --replay FILE        play a replay back (it decides seed, level and frame times); "
           "in a window unless --headless\n"
           "  --report-state FILE  write the game's state every 60th frame and at the end, as "
           "JSON lines\n"
           "  --report FILE        write the script's query results to FILE instead of stdout; "
           "with --autoplay, the balance report as JSON and HTML (FILE and FILE with the other "
           "of .json, .html)\n"
           "  --screenshot FILE    save a PNG after --at S seconds, then quit (with --script: "
           "the run goes on)\n"
           "  --at S               when to take the screenshot\n"
           "  --autoplay           the bot plays the level through the player's input, prints "
           "one JSON line per run; exit 0 when every run is won\n"
           "  --levels A-B         with --autoplay: levels to play (a number, A-B, or a list "
           "A,B,...)\n"
           "  --seeds A-B          with --autoplay: seeds to play each level on (as --levels)\n"
           "  --revives N          with --autoplay: REVIVE taps allowed in a run (default 1)\n"
           "  --cards LIST         with --autoplay: upgrade ids the bot takes first, comma "
           "separated\n"
           "  --jobs N             with --autoplay: runs played at once, one process each\n"
           "  --validate           check every content file and quit (non-zero on errors)\n"
           "  --print-defaults     write the value of every field a content file leaves out, "
           "as JSON, and quit\n"
           "  --help               this text\n";
}

// On false, `out` keeps what the earlier arguments set, so it should not be used. A repeated
// option overwrites its earlier value. --help only sets a flag, and parsing goes on: an unknown
// option after it still fails.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves `i` on, so the loop does not read the value as an option. The next argument is
        // taken whatever it looks like: "--scene --headless" asks for a scene named "--headless".
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        // Parses into a local of the target's own type and assigns only on success, so a malformed
        // number never reaches the target.
        auto number = [&](auto& target) {
            std::string_view v;
            if (!value(v)) return false;
            std::remove_reference_t<decltype(target)> parsed{};
            if (!ParseNumber(v, parsed)) {
                error = std::string(arg) + ": \"" + std::string(v) + "\" is not a valid number";
                return false;
            }
            target = parsed;
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--validate") {
            out.validate = true;
        } else if (arg == "--print-defaults") {
            out.printDefaults = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else if (arg == "--content-dir") {
            if (!value(v)) return false;
            out.contentDir = v;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
        } else if (arg == "--script") {
            if (!value(v)) return false;
            out.script = v;
        } else if (arg == "--report") {
            if (!value(v)) return false;
            out.report = v;
        } else if (arg == "--record" || arg == "--replay" || arg == "--report-state") {
            if (!value(v)) return false;
            (arg == "--record" ? out.record : arg == "--replay" ? out.replay : out.reportState) = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            // Found missing only after the run, the picture would be lost with nothing to show.
            const std::filesystem::path folder = std::filesystem::path(v).parent_path();
            std::error_code ec;
            // A bare file name has no folder part and goes into the working directory, so there is
            // nothing to check.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
                return error = "--screenshot " + std::string(v) + ": the folder " +
                               folder.string() +
                               " does not exist (the PNG goes into a folder "
                               "that does)",
                       false;
            out.screenshot = v;
        } else if (arg == "--level") {
            // No range check here: the number of levels is known only once the content is loaded,
            // and RunGame checks it then.
            int n = 0;
            if (!number(n)) return false;
            out.level = n;
        } else if (arg == "--character") {
            int n = 0;
            if (!number(n)) return false;
            out.character = n;
        } else if (arg == "--monkey") {
            uint64_t n = 0;
            if (!number(n)) return false;
            out.monkey = n;
        } else if (arg == "--seed") {
            uint64_t n = 0;
            if (!number(n)) return false;
            out.seed = n;
        } else if (arg == "--frames") {
            int n = 0;
            if (!number(n)) return false;
            // The comma expression sets the message and then yields false as the return value.
            // Zero is allowed.
            if (n < 0) return error = "--frames must not be negative", false;
            out.frames = n;
        } else if (arg == "--fixed-dt" || arg == "--seconds" || arg == "--at") {
            double s = 0;  // checked as a double: a float cannot hold every number given
            if (!number(s)) return false;
            if (arg == "--fixed-dt" && !(s > 0 && s <= kMaxFixedDt))
                return error = "--fixed-dt must be above 0 and at most 1 (seconds per frame)",
                       false;
            // Zero gets this far only for --seconds and --at, as --fixed-dt has already refused
            // it. The cast to long makes the message read 1000000, without decimals.
            if (s < 0 || s > kMaxRunSeconds)
                return error = std::string(arg) + " must be from 0 to " +
                               std::to_string(static_cast<long>(kMaxRunSeconds)) + " seconds",
                       false;
            if (arg == "--fixed-dt") out.fixedDt = static_cast<float>(s);
            if (arg == "--seconds") out.seconds = static_cast<float>(s);
            if (arg == "--at") out.screenshotAt = static_cast<float>(s);
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--levels" || arg == "--seeds") {
            if (!value(v)) return false;
            // Levels start at 1 and seeds at 0, so "0-2" is a valid list of seeds but not of
            // levels.
            const bool ok = arg == "--levels" ? ParseList(v, 1, out.autoplayLevels)
                                              : ParseList<uint64_t>(v, 0, out.autoplaySeeds);
            if (!ok)
                return error = std::string(arg) + ": \"" + std::string(v) +
                               "\" is not a number, a range A-B or a list of them",
                       false;
        } else if (arg == "--revives" || arg == "--jobs") {
            int n = 0;
            if (!number(n)) return false;
            // At least one run must be going at a time, while zero revives is a valid choice.
            if (n < (arg == "--jobs" ? 1 : 0))
                return error = std::string(arg) +
                               (arg == "--jobs" ? " must be at least 1" : " must not be negative"),
                       false;
            (arg == "--jobs" ? out.autoplayJobs : out.autoplayRevives) = n;
        } else if (arg == "--cards") {
            if (!value(v)) return false;
            // Kept as text; the ids are neither split nor checked here.
            out.autoplayCards = v;
        } else if (arg == "--reverse-roots") {
            out.reverseRoots = true;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/player
// this gives /home/player/.local/share/gatefall; with neither, a folder relative to the working
// directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/gatefall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/gatefall";
    return "gatefall-data";
}

}  // namespace gf
