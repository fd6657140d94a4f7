/*
 * Carries one run through recording or replaying, in step with the engine's life. Prepare settles
 * the options before the engine exists, EngineBuilt loads the recorded saved values, Booted checks
 * or takes the content hash and hooks in a player or a recorder, Play drives the frames of a
 * replay, and Finish unhooks and closes the files. The steps share replay_, which the player
 * refers to, and a non-empty replayFile_ marks the session as a replay. Refused launches give exit
 * code 2; failures to open the window or write a file give 1.
 */
#include "app/replay_session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/replay_state_report.h"
#include "platform/content/content_hash.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/overlay/dev_overlay.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_loop.h"

namespace gf {
namespace {

// Prints the reason and yields the exit code in one expression, so callers can return it directly.
int Refuse(const std::string& line) {
    std::fprintf(stderr, "gatefall: %s\n", line.c_str());
    return 2;
}

// A script's steps that call into the game, click a widget, hold the joystick or pause the app
// do not pass the input facility: the replay cannot give them back.
void WarnOfStepsPastTheInput(const LaunchOptions& options) {
    if (options.script.empty()) return;
    std::ifstream in(options.script);
    // With exceptions off, a missing or malformed script parses to a discarded value. That is not
    // an array, so the scan finds nothing and no warning is printed.
    const nlohmann::json steps = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false,
                                                       /*ignore_comments=*/true);
    std::vector<std::string> past;
    // A std::function rather than a plain lambda, because the scan calls itself for the steps
    // nested in a repeat.
    std::function<void(const nlohmann::json&, const std::string&)> scan =
        [&](const nlohmann::json& list, const std::string& where) {
            if (!list.is_array()) return;
            for (size_t i = 0; i < list.size(); ++i) {
                const nlohmann::json& step = list[i];
                if (!step.is_object() || !step.contains("do") || !step["do"].is_string()) continue;
                const std::string kind = step["do"].get<std::string>();
                // Positions count from zero and nest with dots: a call that is the second step
                // inside a repeat at index 3 is listed as "3.1 (call)".
                const std::string at = where + std::to_string(i);  // as the driver counts
                if (kind == "call" || kind == "click" || kind == "joystick" || kind == "app")
                    past.push_back(at + " (" + kind + ")");
                if (kind == "repeat" && step.contains("steps")) scan(step["steps"], at + ".");
            }
        };
    scan(steps, "");
    if (past.empty()) return;
    std::string list;
    for (const std::string& p : past) list += (list.empty() ? "" : ", ") + p;
    std::fprintf(stderr,
                 "gatefall: --record %s: the script's steps %s reach the game past the input "
                 "facility; a replay of this run will not follow them\n",
                 options.record.c_str(), list.c_str());
}

}  // namespace

ReplaySession::ReplaySession() = default;
ReplaySession::~ReplaySession() = default;

int ReplaySession::Prepare(LaunchOptions& options) {
    if (!options.record.empty() && !options.replay.empty())
        return Refuse("--record and --replay do not go together");
    if (options.replay.empty()) return 0;
    // Picks the first conflicting option in this order, so a launch with several is told of one at
    // a time. The check has to come before the recorded values are copied into the same options
    // below. --frames and --headless are not in the list, as Play honours both during a replay.
    const char* decided = options.seed                  ? "--seed"
                          : options.level               ? "--level"
                          : !options.scene.empty()      ? "--scene"
                          : options.character           ? "--character"
                          : options.fixedDt             ? "--fixed-dt"
                          : options.reverseRoots        ? "--reverse-roots"
                          : !options.script.empty()     ? "--script"
                          : options.monkey              ? "--monkey"
                          : !options.screenshot.empty() ? "--screenshot"
                                                        : nullptr;
    if (decided)
        return Refuse(std::string("--replay takes the seed, the level, the character, the input "
                                  "and the frame times from its file: drop ") +
                      decided);
    std::string error;
    if (!LoadReplay(options.replay, replay_, error)) return Refuse(error);
    // Set only once the file has loaded, so replaying() stays false after a failed load.
    replayFile_ = options.replay;
    const ReplayLaunch& launch = replay_.launch;
    options.seed = launch.seed;
    options.level = launch.level;
    options.scene = launch.scene;
    options.character = launch.character;
    options.reverseRoots = launch.reverseRoots;
    return 0;
}

void ReplaySession::EngineBuilt(Engine& engine) {
    if (!replaying()) return;
    // Lives to the end of the function, so it spans every SetInt of the loop.
    Prefs::Batch batch(engine.prefs());
    for (const auto& [key, value] : replay_.launch.prefs) engine.prefs().SetInt(key, value);
}

int ReplaySession::Booted(Engine& engine, const LaunchOptions& options, bool memoryRecording,
                          const std::string& replayFolder) {
    // The state report does not depend on the other two modes: it is added even when the run is
    // neither recorded nor replayed.
    if (!options.reportState.empty()) {
        auto report = std::make_unique<StateReport>();
        std::string error;
        if (!report->Open(options.reportState, error)) return Refuse(error);
        // The plain pointer is taken before ownership moves to the engine; Finish uses it to write
        // the report's end.
        report_ = report.get();
        engine.AddSystem(std::move(report));
    }
    const bool recording = !options.record.empty() || memoryRecording;
    if (!replaying() && !recording) return 0;

    auto* input = engine.GetSystem<InputSystem>();
    if (!input) return Refuse("this build has no input facility to record or replay");
    uint64_t hash = 0;
    std::string error;
    if (!ContentHash(engine.resources().contentDir(), engine.buildList(), hash, error))
        return Refuse(error);

    if (replaying()) {
        // The same input on different content could lead to a different run, so a mismatch is
        // refused before any frame is played.
        if (replay_.launch.contentHash != hash)
            return Refuse("replay " + replayFile_ + " was recorded on content " +
                          HashText(replay_.launch.contentHash) + ", this build has " +
                          HashText(hash));
        // A replay returns from this branch, so no recorder is made for it even when
        // memoryRecording is set.
        player_ = std::make_unique<ReplayPlayer>(replay_);
        player_->Attach(*input);
        return 0;
    }

    // Taken from the engine's settings rather than the options, where the seed may be unset; the
    // recording needs the one the run really uses.
    launch_.seed = engine.settings().seed;
    launch_.contentHash = hash;
    launch_.level = options.level;
    launch_.scene = options.scene;
    launch_.character = options.character;
    launch_.reverseRoots = options.reverseRoots;
    for (const auto& [key, value] : engine.prefs().values()) launch_.prefs.emplace_back(key, value);
    recorder_ = std::make_unique<ReplayRecorder>();
    if (!recorder_->Start(launch_, options.record,
                          memoryRecording ? ReplayRecorder::kDefaultMemoryBytes : 0, error)) {
        // Dropped so that Finish sees no recorder. A requested file makes the failure fatal.
        recorder_.reset();
        if (!options.record.empty()) return Refuse(error);
        // Only the overlay's copy was asked for: the game plays on without it.
        log::Error("{}", error);
        return 0;
    }
    recorder_->Attach(*input);
    if (!options.record.empty()) {
        // Only a file needs its end record, so a run kept just in memory leaves the signal
        // handling as it was.
        ReplayRecorder::QuitOnInterrupt();
        WarnOfStepsPastTheInput(options);
    }
    if (memoryRecording)
        if (auto* overlay = engine.GetSystem<DevOverlay>())
            overlay->AddAction("Save replay", [this, replayFolder] {
                // The error code is not examined: if the folder could not be made, opening the
                // file in it fails and SaveMemory's message says so. The action captures this, so
                // the session must outlive any press of the button; replayFolder is captured by
                // copy.
                std::error_code ec;
                std::filesystem::create_directories(replayFolder, ec);
                const std::string file = NextTimedFileName(replayFolder, "replay", "gfreplay");
                std::string message;
                recorder_->SaveMemory(file, message);
                log::Info("{}", message);
                return message;
            });
    return 0;
}

// Needs the player that Booted creates for a replay.
int ReplaySession::Play(Engine& engine, const LaunchOptions& options) {
    std::unique_ptr<WindowSession> window;
    if (!options.headless) {
        std::string error;
        window = WindowSession::Open(engine, error);
        if (!window) {
            std::fprintf(stderr, "gatefall: %s\n", error.c_str());
            return 1;
        }
    }
    int frames = 0;
    while (!player_->done() && !engine.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        // Read before the frame runs, because the player moves on to the next recorded frame
        // during it, at the input phase.
        const float dt = player_->nextFrameTime();
        if (window) {
            if (!window->Frame(dt, /*playerInput=*/false)) break;
        } else {
            engine.Frame(dt);
        }
        ++frames;
    }
    // With --frames 100 and a recording of 250 frames this reports 100 of 250; stopping early
    // still returns 0.
    std::printf("replay %s: %zu of %zu frames played\n", replayFile_.c_str(),
                player_->framesPlayed(), replay_.frames.size());
    return 0;
}

int ReplaySession::Finish(Engine& engine, int code) {
    if (auto* input = engine.GetSystem<InputSystem>()) {
        // Hooks come out before the recorder closes its file, so no later push or frame reaches
        // it.
        if (recorder_) recorder_->Detach(*input);
        if (player_) player_->Detach(*input);
    }
    if (recorder_) {
        std::string error;
        if (!recorder_->Finish(error)) {
            std::fprintf(stderr, "gatefall: %s\n", error.c_str());
            // An earlier failure wins: a code of 2 stays 2, and only 0 turns into 1.
            code = code ? code : 1;
        }
    }
    // The engine owns the report, so this has to run while the engine is still alive.
    if (report_ && !report_->Finish(engine)) {
        std::fprintf(stderr, "gatefall: --report-state: the report could not be written whole\n");
        code = code ? code : 1;
    }
    report_ = nullptr;
    return code;
}

}  // namespace gf
