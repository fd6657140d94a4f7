/*
 * Turns the input pushes of each frame into replay bytes and sends them to a file, a bounded
 * memory buffer, or both. Start writes the launch header to each sink, then Attach hooks the
 * recorder into the input facility. From there Pushed gathers encoded events in pending_, and
 * FrameStarts closes them into one frame record and empties the buffer for the next. Finish ends
 * the file with a frame count and checksum, while SaveMemory builds a complete file from the
 * buffer on request.
 */
#include "app/replay_recorder.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace gf {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;

// Only sets a flag, which FrameStarts polls, since little else may be done inside a signal
// handler. Restoring the default action makes a repeat of the same signal end the process even if
// the loop is stuck.
void OnInterrupt(int signal) {
    g_interrupted = 1;
    std::signal(signal, SIG_DFL);
}

}  // namespace

void ReplayRecorder::QuitOnInterrupt() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

// Finish clears file_, so nothing is written twice when it was already called.
ReplayRecorder::~ReplayRecorder() {
    std::string error;
    if (file_ && !Finish(error)) log::Error("{}", error);
}

bool ReplayRecorder::Start(const ReplayLaunch& launch, const std::string& file, size_t memoryBytes,
                           std::string& error) {
    if (const std::string beyond = LaunchBeyondLimits(launch); !beyond.empty())
        return error = "replay: this run cannot be recorded: " + beyond, false;
    std::vector<uint8_t> header;
    EncodeHeader(launch, header);
    if (!file.empty()) {
        file_ = std::fopen(file.c_str(), "wb");
        if (!file_)
            return error = "--record " + file + ": cannot be written: " + std::strerror(errno),
                   false;
        fileName_ = file;
        Write(header);
    }
    memoryBytes_ = memoryBytes;
    if (memoryBytes_ > 0) {
        memory_.reserve(memoryBytes_);
        memory_.insert(memory_.end(), header.begin(), header.end());
        // A header that alone exceeds the bound marks the buffer full at once, so no frame is ever
        // added to it.
        memoryFull_ = memory_.size() > memoryBytes_;
    }
    return true;
}

void ReplayRecorder::Attach(InputSystem& input) {
    input.state().SetObserver(this);
    input.SetFrameHook(this);
}

void ReplayRecorder::Detach(InputSystem& input) {
    if (input.state().observer() == this) input.state().SetObserver(nullptr);
    input.SetFrameHook(nullptr);
}

void ReplayRecorder::Encode(const InputEvent& event) {
    if (pendingCount_ >= ReplayLimits::kMaxEventsPerFrame) {
        if (!overflowed_) log::Error("replay: more input events in one frame than a replay holds");
        overflowed_ = true;
        return;
    }
    lastEventAt_ = pending_.size();
    lastKind_ = event.kind;
    EncodeEvent(event, pending_);
    ++pendingCount_;
}

void ReplayRecorder::Pushed(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // Only the last of a run of moves (or of stick readings) is seen by the latch: one is kept.
    if ((event.kind == Kind::PointerMove || event.kind == Kind::Stick) && lastKind_ == event.kind) {
        // Cuts the previous event off so the new one takes its place. Move, move, key, move keeps
        // three events: the key between them stops the last move from folding.
        pending_.resize(lastEventAt_);
        --pendingCount_;
    }
    if (event.kind != Kind::Text) return Encode(event);
    // A text of 2500 bytes becomes events of 1024, 1024 and 452 bytes; an empty one records
    // nothing.
    for (size_t at = 0; at < event.text.size(); at += ReplayLimits::kMaxTextBytes) {
        InputEvent part = event;
        part.text = event.text.substr(at, ReplayLimits::kMaxTextBytes);
        Encode(part);
    }
}

void ReplayRecorder::FrameStarts(Engine& engine, InputSystem&) {
    if (g_interrupted) engine.RequestQuit();
    std::optional<Vec2> screen;
    // An empty lastScreen_ differs from any size, so the first frame always carries one.
    if (lastScreen_ != engine.screenSize()) screen = lastScreen_ = engine.screenSize();
    frame_.clear();
    EncodeFrame(engine.time().unscaledDeltaTime, screen, pendingCount_, pending_, frame_);
    pending_.clear();
    pendingCount_ = 0;
    // Without this a move opening the next frame would try to replace an event that is already
    // gone, taking pendingCount_ below zero.
    lastKind_.reset();
    ++frames_;
    if (file_) Write(frame_);
    if (memoryBytes_ > 0 && !memoryFull_) {
        if (memory_.size() + frame_.size() <= memoryBytes_) {
            memory_.insert(memory_.end(), frame_.begin(), frame_.end());
            ++memoryFrames_;
        } else {
            memoryFull_ = true;  // from here on the run could not be replayed from its launch
        }
    }
}

void ReplayRecorder::Write(const std::vector<uint8_t>& bytes) {
    if (!file_ || fileFailed_) return;
    // The sum follows the bytes in file order, header first, because EncodeEnd continues from it.
    fileSum_.Add(bytes.data(), bytes.size());
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        fileFailed_ = true;
        log::Error("--record {}: write failed: {}", fileName_, std::strerror(errno));
    }
}

bool ReplayRecorder::Finish(std::string& error) {
    if (!file_) return true;
    std::vector<uint8_t> end;
    EncodeEnd(frames_, fileSum_, end);
    if (!fileFailed_ && std::fwrite(end.data(), 1, end.size(), file_) != end.size())
        fileFailed_ = true;
    // Closing flushes buffered bytes, so a full disk may show only here.
    if (std::fclose(file_) != 0) fileFailed_ = true;
    file_ = nullptr;
    if (overflowed_)
        return error = "--record " + fileName_ +
                       ": a frame held more input events than a replay can; the file is not a "
                       "faithful replay",
               false;
    if (fileFailed_)
        return error = "--record " + fileName_ + ": the recording could not be written whole",
               false;
    return true;
}

bool ReplayRecorder::SaveMemory(const std::string& file, std::string& message) const {
    if (memoryBytes_ == 0) return message = "this run is not being kept in memory", false;
    if (memoryFull_ || overflowed_)
        return message = "this run is longer than the " + std::to_string(memoryBytes_ >> 20) +
                         " MiB kept in memory; start the game with --record FILE to keep it",
               false;
    std::vector<uint8_t> end;
    Fnv1a64 sum;
    // Summed afresh on a const buffer, so the run can go on recording and be saved again later.
    sum.Add(memory_.data(), memory_.size());
    EncodeEnd(memoryFrames_, sum, end);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return message = file + ": cannot be written: " + std::strerror(errno), false;
    const bool ok = std::fwrite(memory_.data(), 1, memory_.size(), out) == memory_.size() &&
                    std::fwrite(end.data(), 1, end.size(), out) == end.size();
    if (std::fclose(out) != 0 || !ok) return message = file + ": write failed", false;
    message = "saved " + std::to_string(memoryFrames_) + " frames to " + file;
    return true;
}

}  // namespace gf
