// What --record, --replay and --report-state add to one run of the game, from before the engine
// is built to after its last frame. docs/replays.md describes the commands and the file.
#pragma once

#include <memory>
#include <string>

#include "app/launch_options.h"
#include "app/replay_format.h"

namespace gf {

class Engine;
class ReplayPlayer;
class ReplayRecorder;
class StateReport;

class ReplaySession {
public:
    ReplaySession();
    ~ReplaySession();

    /// Before the engine: refuses options that cannot go together, reads --replay's file and
    /// puts what it recorded (seed, level, scene, character, root order) into `options` (which
    /// then has no --fixed-dt: every frame lasts what it lasted when recorded). 0 to go on, else
    /// the exit code, the line already on standard error.
    int Prepare(LaunchOptions& options);
    bool replaying() const { return !replayFile_.empty(); }

    /// Right after the engine is built: a replay's saved values into its store (kept in
    /// memory: a replay never writes the player's save).
    void EngineBuilt(Engine& engine);

    /// After Boot, before the first scene loads: the content hash checked (replay) or taken
    /// (record), the recorder or the player hooked into the input facility, the state report
    /// added. `memoryRecording`: keep the run in memory for the overlay's "Save replay" button,
    /// which saves into `replayFolder`. 0 to go on, else the exit code, the line printed.
    int Booted(Engine& engine, const LaunchOptions& options, bool memoryRecording,
               const std::string& replayFolder);

    /// Runs the replay's frames with their recorded time steps, in a window unless headless;
    /// --frames stops it early. The exit code.
    int Play(Engine& engine, const LaunchOptions& options);

    /// After the run: the recording's end record and the report's last line written, the
    /// hooks taken out. Returns `code`, or 1 when a file could not be written whole.
    int Finish(Engine& engine, int code);

private:
    std::string replayFile_;
    Replay replay_;
    ReplayLaunch launch_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    StateReport* report_ = nullptr;  // owned by the engine
};

}  // namespace gf
