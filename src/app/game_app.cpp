/*
 * Takes the launch options through checks, engine start and scene loading, then hands the game to
 * one way of running it. Validation and the defaults dump leave early with an engine of their own.
 * Otherwise the replay session may rewrite the options first, the engine is built from them, and
 * the values that depend on content are checked after boot. The bootstrap scene is loaded before
 * the first level or scene is chosen, and the exit code of the run passes through the replay
 * session at the end.
 */
#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "app/autoplay.h"
#include "app/content_validation.h"
#include "app/monkey.h"
#include "app/replay_session.h"
#include "app/test_driver.h"
#include "framework/level_loader.h"
#include "framework/save_data.h"
#include "platform/content/declared_defaults.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/window/window_loop.h"
#include "player/player_data.h"

namespace gf {
namespace {

// The frame time for scripts, monkey runs and the headless bot when --fixed-dt is not given.
constexpr float kDefaultScriptFrameTime = 1.0f / 60.0f;
constexpr int kDefaultMonkeyFrames = 20000;

// Exit code 0 without errors, 1 with at least one. The count is printed even when it is zero.
int Validate(const LaunchOptions& options) {
    EngineSettings settings;
    settings.contentDir = options.contentDir;
    log::SetQuiet(true);  // the summary below lists every error once
    Engine engine(settings);
    const std::vector<std::string> errors = ValidateContent(engine);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "validate: %s: %zu error(s)\n", engine.resources().contentDir().c_str(),
                 errors.size());
    return errors.empty() ? 0 : 1;
}

// The engine is not booted here: the defaults are taken with its scene as it stands after
// construction.
int PrintDefaults(const LaunchOptions& options) {
    EngineSettings settings;
    settings.contentDir = options.contentDir;
    settings.headless = true;
    log::SetQuiet(true);
    Engine engine(settings);
    std::printf("%s\n", DeclaredDefaults(engine.scene()).dump(1).c_str());
    return 0;
}

// A script in a window draws every frame it runs, so its screenshot steps (and --screenshot at
// --at seconds, which here does not end the run) take pictures of scripted moments.
int RunScript(Engine& engine, TestDriver& driver, const LaunchOptions& options,
              const std::string& dataDir) {
    std::unique_ptr<WindowSession> window;
    bool pictureTaken = false;
    std::string pictureError;
    if (!options.headless) {
        std::string error;
        window = WindowSession::Open(engine, error);
        if (!window) {
            std::fprintf(stderr, "gatefall: %s\n", error.c_str());
            return 1;
        }
        window->SetScreenshotFolder(dataDir);
        // Both callbacks hold references to locals of this function, so the display is cleared
        // again after the run, before those locals go away.
        driver.SetDisplay({
            .frame =
                [&](float dt) {
                    if (!window->Frame(dt, /*playerInput=*/false)) return false;
                    if (options.screenshot.empty() || pictureTaken ||
                        engine.time().unscaledTime < options.screenshotAt)
                        return true;
                    // Set before saving, so a failed save is not tried again on every later frame;
                    // pictureError keeps the failure for the exit code.
                    pictureTaken = true;
                    if (!window->SaveScreenshot(options.screenshot, pictureError))
                        log::Error("{}", pictureError);
                    return true;
                },
            .screenshot = [&](const std::string& file,
                              std::string& error) { return window->SaveScreenshot(file, error); },
        });
    }
    std::FILE* out = stdout;
    if (!options.report.empty()) {
        // Opened before the script starts, so a path that cannot be written ends the launch
        // instead of losing the results afterwards.
        out = std::fopen(options.report.c_str(), "w");
        if (!out) {
            std::fprintf(stderr, "gatefall: cannot write the report %s\n", options.report.c_str());
            return 1;
        }
    }
    const int failures = driver.Run(engine, out);
    if (out != stdout) std::fclose(out);
    driver.SetDisplay({});
    // A picture that was asked for and not saved makes the exit code 1 even when the script had no
    // failures. A headless run always lands here with --screenshot, since no display was set to
    // take it.
    if (!options.screenshot.empty() && (!pictureTaken || !pictureError.empty())) {
        if (options.headless)
            pictureError = "--screenshot needs a window: drop --headless";
        else if (!pictureTaken)
            pictureError = "the script ended before --at " + std::to_string(options.screenshotAt) +
                           " s: no screenshot taken";
        std::fprintf(stderr, "gatefall: %s\n", pictureError.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

// Runs the loaded game the way the options ask; the exit code.
int Run(Engine& engine, TestDriver& driver, ReplaySession& replay, const LaunchOptions& options,
        const std::string& dataDir, uint64_t seed) {
    // The order decides which mode wins when several are asked for: a replay comes before a
    // script, a script before the bot, and the bot before the monkey. With none of them, the game
    // runs in a window or, headless, in the loop below.
    if (replay.replaying()) return replay.Play(engine, options);
    if (!options.script.empty()) return RunScript(engine, driver, options, dataDir);
    if (options.autoplay) return RunAutoplay(engine, options, dataDir, seed);
    if (options.monkey)
        return RunMonkey(engine, *options.monkey, options.frames.value_or(kDefaultMonkeyFrames));

    if (!options.headless)
        return RunInWindow(engine, {.screenshotFile = options.screenshot,
                                    .screenshotAtSeconds = options.screenshotAt,
                                    .frames = options.frames,
                                    .seconds = options.seconds,
                                    .screenshotFolder = dataDir});

    // Unattended: a number of frames, a span of real time, or until asked to quit.
    using Clock = std::chrono::steady_clock;
    // Taken just before the loop, so the first frame gets a time close to zero, not the time spent
    // loading.
    auto last = Clock::now();
    int frames = 0;
    while (!engine.quitRequested()) {
        // Tested before the frame, so --frames 0 runs none and --frames 3 runs exactly three
        // unless something else ends the loop sooner.
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.time().unscaledTime >= *options.seconds) break;
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Frame(real);
        ++frames;
    }
    return 0;
}

}  // namespace

// Refusals of options made here return 2, and failures to start return 1. A non-zero result from
// the replay session is returned as it is.
int RunGame(const LaunchOptions& launchOptions) {
    if (launchOptions.validate) return Validate(launchOptions);
    if (launchOptions.printDefaults) return PrintDefaults(launchOptions);

    // Declared before the engine, which it outlives: the overlay's button calls into it.
    ReplaySession replay;
    LaunchOptions options = launchOptions;  // a replay decides some of them
    // May change `options`, so everything below reads that copy and not `launchOptions`.
    if (const int refused = replay.Prepare(options)) return refused;

    if (options.monkey && (!options.headless || !options.script.empty())) {
        std::fprintf(stderr, "gatefall: --monkey runs with --headless and without --script\n");
        return 2;
    }
    TestDriver driver;
    // Set whether or not a script is given; this is how --frames and --seconds reach the test
    // driver.
    driver.SetLimits(options.frames, options.seconds);
    if (!options.script.empty()) {
        std::string error;
        if (!driver.Load(options.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    EngineSettings settings;
    settings.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    settings.contentDir = options.contentDir;
    settings.headless = options.headless;
    // A monkey's seed seeds the game too, so the seed it prints replays the whole run.
    const std::optional<uint64_t> seed = SeedToPlay(options);
    // The seed from SeedToPlay comes first, then the monkey's, then a random one. The chosen value
    // stays in settings.seed, which is passed on to Run below.
    settings.seed = seed ? *seed : options.monkey ? *options.monkey : std::random_device{}();
    settings.fixedFrameTime = options.fixedDt;
    settings.reverseSceneRoots = options.reverseRoots;
    // The bot in a window without --fixed-dt plays in real time; everywhere else it plays as
    // fast as frames run.
    const bool driven =
        !options.script.empty() || options.monkey || (options.autoplay && options.headless);
    // An explicit --fixed-dt is kept. A bot in a window is not `driven`, so without that option
    // its frame time stays unset.
    if (!settings.fixedFrameTime && driven) settings.fixedFrameTime = kDefaultScriptFrameTime;
    if (driven) log::SetQuiet(true);

    std::error_code ec;
    // The log file goes into this folder, so the folder is created first.
    std::filesystem::create_directories(settings.dataDir, ec);
    log::AddFile((std::filesystem::path(settings.dataDir) / "gatefall.log").string());
    // Copied before the field is cleared for a replay: screenshots, replays and bot runs still
    // need the real folder.
    const std::string dataDir = settings.dataDir;
    // A replay starts from the save it recorded, kept in memory: the player's own stays as it is.
    if (replay.replaying()) settings.dataDir.clear();

    Engine engine(settings);
    replay.EngineBuilt(engine);
    if (!engine.Boot() || engine.sceneCount() == 0) {
        std::fprintf(stderr, "gatefall: the content has no usable build list (see the log)\n");
        return 1;
    }
    // Values the content decides: refused before anything runs, like a bad option.
    if (options.level && (*options.level < 1 || *options.level >= engine.sceneCount())) {
        // Entry 0 of the build list is no level, so ten scenes give levels 1 to 9, and a single
        // scene gives none.
        if (engine.sceneCount() < 2)
            std::fprintf(stderr, "gatefall: --level %d: this content has no levels\n",
                         *options.level);
        else
            std::fprintf(stderr, "gatefall: --level %d: the levels are 1 to %d\n", *options.level,
                         engine.sceneCount() - 1);
        return 2;
    }
    if (std::string error; !CheckAutoplayOptions(options, engine.sceneCount(), error)) {
        std::fprintf(stderr, "gatefall: %s\n", error.c_str());
        return 2;
    }
    if (options.character) {
        std::vector<int> ids;
        for (const PlayerData* d : engine.resources().LoadAll<PlayerData>("PlayerData"))
            ids.push_back(d->uniqueID);
        // Sorted for the binary search below, and so that the message lists the ids in ascending
        // order.
        std::sort(ids.begin(), ids.end());
        if (!std::binary_search(ids.begin(), ids.end(), *options.character)) {
            std::string list;
            for (int id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
            std::fprintf(stderr, "gatefall: --character %d: the characters are %s\n",
                         *options.character,
                         list.empty() ? "none (the content has none)" : list.c_str());
            return 2;
        }
    }
    // This process then only runs the batch: it returns before the bootstrap scene is loaded.
    if (AutoplayInChildren(options)) {
        std::error_code selfError;
        // On Linux this link leads to the running program, whose path the batch is given.
        const std::string self =
            std::filesystem::read_symlink("/proc/self/exe", selfError).string();
        return RunAutoplayBatch(options, self, dataDir);
    }
    // Wherever the overlay can be seen, its "Save replay" has the run from its launch.
    const bool windowed = !options.headless && !replay.replaying();
    if (const int refused = replay.Booted(engine, options, /*memoryRecording=*/windowed,
                                          (std::filesystem::path(dataDir) / "replays").string()))
        return refused;
    // Loaded before the save data and the level loader are looked up below; both lookups may come
    // back empty, and the launch goes on without them.
    if (!engine.LoadSceneNow(engine.buildList()[0])) {
        std::fprintf(stderr, "gatefall: the bootstrap scene cannot be loaded (see the log)\n");
        return 1;
    }
    // The character to wear, as the shop would have saved it (an id with no model wears the first).
    if (options.character)
        if (SaveData* save = SaveData::Existing()) save->SaveCurrentEquipped(*options.character);
    // With a level loader, --scene takes precedence over a level, and the loader's first load is
    // redirected. Without one, only --scene has an effect, as a direct request to the engine.
    if (LevelLoader* loader = LevelLoader::Existing()) {
        if (!options.scene.empty()) {
            loader->OverrideFirstLoad(options.scene);
        } else if (const std::optional<int> level = LevelToPlay(options)) {
            loader->OverrideFirstLevel(*level);
        }
    } else if (!options.scene.empty()) {
        engine.LoadScene(std::string_view(options.scene));
    }

    return replay.Finish(engine, Run(engine, driver, replay, options, dataDir, settings.seed));
}

}  // namespace gf
