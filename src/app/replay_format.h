// A replay: how a run started (seed, content, launch choices, the saved values) and every frame's
// time step and input at the input facility's boundary. The file layout is in docs/replays.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/math/math.h"

namespace gf {

inline constexpr uint32_t kReplayVersion = 1;

/// Bounds a reader holds a file to; a recorder splits or refuses rather than write past them.
struct ReplayLimits {
    static constexpr size_t kMaxFileBytes = 512u << 20;
    static constexpr size_t kMaxSceneName = 256;
    static constexpr size_t kMaxPrefs = 4096;
    static constexpr size_t kMaxPrefKey = 256;
    static constexpr size_t kMaxEventsPerFrame = 65535;
    static constexpr size_t kMaxTextBytes = 1024;  // per event; longer text is split
};

struct ReplayLaunch {
    uint64_t seed = 1;
    uint64_t contentHash = 0;
    std::optional<int32_t> level;
    std::string scene;
    std::optional<int32_t> character;
    bool reverseRoots = false;
    /// The save store as the run found it, in key order.
    std::vector<std::pair<std::string, int32_t>> prefs;
};

/// Empty when a file could hold `launch` within the limits, else what is past them.
std::string LaunchBeyondLimits(const ReplayLaunch& launch);

/// One recorded push; `text` indexes Replay::text for a Text event.
struct ReplayEvent {
    InputEvent::Kind kind = InputEvent::Kind::PointerMove;
    Vec2 at{0.0f};
    Key key = Key::Unknown;
    bool focused = true;
    uint32_t textStart = 0, textSize = 0;
};

struct ReplayFrame {
    float dt = 0.0f;
    Vec2 screen{0.0f};
    uint32_t firstEvent = 0, eventCount = 0;
};

struct Replay {
    ReplayLaunch launch;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayEvent> events;
    std::string text;

    /// The event as the input facility takes it (text pointing into this replay).
    InputEvent Event(const ReplayEvent& e) const;
};

// --- writing: bytes appended to `out`, whose capacity is reused ---------------------------------
void EncodeHeader(const ReplayLaunch& launch, std::vector<uint8_t>& out);
/// One pushed event. Text beyond kMaxTextBytes must be split by the caller.
void EncodeEvent(const InputEvent& event, std::vector<uint8_t>& out);
/// A frame: its time step, the screen size when `screen` is set (it changed, or the first frame),
/// and `eventCount` events already encoded in `events`.
void EncodeFrame(float dt, const std::optional<Vec2>& screen, uint32_t eventCount,
                 const std::vector<uint8_t>& events, std::vector<uint8_t>& out);
/// The end record: the frame count and the checksum of every byte before the checksum, which
/// `checksum` must already have taken in (including this record's first bytes, added here).
class Fnv1a64;
void EncodeEnd(uint64_t frames, Fnv1a64 checksum, std::vector<uint8_t>& out);

// --- reading -------------------------------------------------------------------------------------
/// Parses a whole file's bytes. False with `error` saying what is wrong (not a replay, unknown
/// version, truncated, checksum mismatch, a value out of bounds with its frame).
bool ParseReplay(const std::vector<uint8_t>& bytes, Replay& out, std::string& error);
/// Reads and parses `file`; the error names the file: "replay FILE: ...".
bool LoadReplay(const std::string& file, Replay& out, std::string& error);

}  // namespace gf
