// Records a run as a replay: sees every device push at the input facility's boundary and, at
// each input phase, writes the frame's time step, screen size and the pushes that frame latches.
// To a file as it goes (closed with its end record by Finish, or when the recorder goes), and in
// memory for the developer overlay's "save replay", up to a bound reserved up front.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/replay_format.h"
#include "platform/content/content_hash.h"
#include "platform/input/input_system.h"

namespace gf {

class ReplayRecorder final : public InputObserver, public InputFrameHook {
public:
    /// About an hour of play at sixty frames a second.
    static constexpr size_t kDefaultMemoryBytes = 4u << 20;

    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Starts a recording of a run launched as `launch`: into `file` unless empty, and in memory
    /// up to `memoryBytes` (0: not in memory). False with `error` when the file cannot be made.
    bool Start(const ReplayLaunch& launch, const std::string& file, size_t memoryBytes,
               std::string& error);
    /// From now on an interrupt (Ctrl-C, a polite kill) asks the engine to quit at the next
    /// frame, so the loop ends and the file gets its end record; a second one ends the process.
    static void QuitOnInterrupt();
    /// Hooks into (or leaves) the input facility; the recorder must outlive the attachment.
    void Attach(InputSystem& input);
    void Detach(InputSystem& input);

    void Pushed(const InputEvent& event) override;
    void FrameStarts(Engine& engine, InputSystem& input) override;

    /// Writes the end record and closes the file. False with `error` ("--record FILE: ...")
    /// when any write failed: the file is then not a replay.
    bool Finish(std::string& error);

    /// Writes the run so far, from its launch, as a whole replay file. False with `message`
    /// saying why not (the run outgrew the memory bound, the file cannot be written); true with
    /// where it went.
    bool SaveMemory(const std::string& file, std::string& message) const;

    uint64_t frames() const { return frames_; }

private:
    void Write(const std::vector<uint8_t>& bytes);
    void Encode(const InputEvent& event);

    std::vector<uint8_t> pending_, frame_;  // reused: no allocation per frame once grown
    uint32_t pendingCount_ = 0;
    size_t lastEventAt_ = 0;  // offset of the last pending event, to fold repeated moves
    std::optional<InputEvent::Kind> lastKind_;
    std::optional<Vec2> lastScreen_;
    uint64_t frames_ = 0;
    bool overflowed_ = false;  // a frame held more events than a replay can

    std::string fileName_;
    std::FILE* file_ = nullptr;
    Fnv1a64 fileSum_;
    bool fileFailed_ = false;

    std::vector<uint8_t> memory_;
    size_t memoryBytes_ = 0;
    uint64_t memoryFrames_ = 0;
    bool memoryFull_ = false;
};

}  // namespace gf
