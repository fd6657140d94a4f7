/*
 * Writes and reads replay files: a magic and version, a header with the launch settings, one
 * record per frame with its input events, and an end record with the frame count and a checksum.
 * The Encode functions append bytes to a buffer in that order; LoadReplay reads a file and
 * ParseReplay turns its bytes back into a Replay. Parsing tests the magic, version, end record and
 * checksum before it interprets the header and frames. Both directions must agree on field order
 * and width, since only frame, event and end records carry a mark or kind.
 */
#include "app/replay_format.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/content/content_hash.h"

namespace gf {
namespace {

// An array of single characters without a terminating zero, so its sizeof is exactly the 8 bytes
// that are written and compared.
constexpr char kMagic[8] = {'G', 'F', 'R', 'E', 'P', 'L', 'A', 'Y'};
// The end mark is looked for at a fixed distance from the end of the file, not by scanning; the
// frame loop accepts the frame mark only.
constexpr uint8_t kFrameMark = 'F', kEndMark = 'E';
constexpr uint8_t kScreenChanged = 1;
// Header flag bits, combined by OR: a launch with a level and reversed roots but no character
// stores 1 + 4 = 5.
constexpr uint8_t kHasLevel = 1, kHasCharacter = 2, kReverseRoots = 4;
// Mark, frame count and checksum: 17 bytes. ParseReplay finds the end record by stepping back this
// far.
constexpr size_t kEndBytes = 1 + 8 + 8;

void PutU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
// Lowest byte first, whatever the machine's own order: 0x1234 becomes 0x34, 0x12. The wider
// writers work the same way, and Reader::Uint reverses it.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Floats travel as their bits: a replay must give the game exactly what the devices gave it.
void PutF32(std::vector<uint8_t>& out, float v) {
    PutU32(out, std::bit_cast<uint32_t>(v));
}
void PutVec2(std::vector<uint8_t>& out, Vec2 v) {
    PutF32(out, v.x);
    PutF32(out, v.y);
}
// The length prefix has 16 bits, so the text must not exceed 65535 bytes; a longer one would be
// written with a wrong length.
void PutText(std::vector<uint8_t>& out, std::string_view text) {
    PutU16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

/// Reads little-endian values off a byte range; every read is checked against its end, and the
/// first failure is kept (later reads return zeros).
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    size_t offset() const { return at_; }
    size_t left() const { return size_ - at_; }

    // Compares n with what is left instead of adding it to the offset, so a huge n cannot wrap
    // round. On failure the output is zeroed and ok_ stays false, which lets callers read several
    // fields and test ok() once.
    bool Bytes(void* out, size_t n) {
        if (!ok_ || n > left()) {
            ok_ = false;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    // Takes 1 to 8 bytes, the size of the local buffer. The bytes 0x34, 0x12 give 0x34 + (0x12 <<
    // 8) = 0x1234.
    uint64_t Uint(int bytes) {
        uint8_t b[8] = {};
        Bytes(b, static_cast<size_t>(bytes));
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
        return v;
    }
    uint8_t U8() { return static_cast<uint8_t>(Uint(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Uint(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Uint(4)); }
    uint64_t U64() { return Uint(8); }
    float F32() { return std::bit_cast<float>(U32()); }
    Vec2 V2() {
        const float x = F32();
        return {x, F32()};
    }
    /// A length-prefixed string of at most `max` bytes; false (with `tooLong`) past it.
    bool Text(std::string& out, size_t max, bool& tooLong) {
        const size_t n = U16();
        // Set only if the length itself was read, so callers can tell an over-long text from a
        // truncated file. The truncated case is left to their later ok() test.
        tooLong = ok_ && n > max;
        if (!ok_ || tooLong || n > left()) {
            ok_ = false;
            return false;
        }
        // Reached only once the length fits both the limit and the remaining bytes, so a false
        // length cannot cause a large allocation.
        out.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Takes an index from 0 and prints it from 1: index 0 is "frame 1".
std::string FrameError(size_t frame, const std::string& what) {
    return "frame " + std::to_string(frame + 1) + ": " + what;
}

// Reads the fields in EncodeHeader's order, starting after the magic and version. Errors use the
// comma operator: the message is assigned, then false is returned. The level and character are set
// only if their flags are, so `launch` must arrive freshly reset.
bool ParseHeader(Reader& r, ReplayLaunch& launch, std::string& error) {
    launch.seed = r.U64();
    launch.contentHash = r.U64();
    const uint8_t flags = r.U8();
    const auto level = static_cast<int32_t>(r.U32());
    const auto character = static_cast<int32_t>(r.U32());
    if (flags & kHasLevel) launch.level = level;
    if (flags & kHasCharacter) launch.character = character;
    launch.reverseRoots = (flags & kReverseRoots) != 0;
    bool tooLong = false;
    if (!r.Text(launch.scene, ReplayLimits::kMaxSceneName, tooLong) && tooLong)
        return error = "the scene name is longer than " +
                       std::to_string(ReplayLimits::kMaxSceneName) + " bytes",
               false;
    const uint32_t prefs = r.U32();
    if (prefs > ReplayLimits::kMaxPrefs)
        return error = "it lists " + std::to_string(prefs) + " saved values, more than " +
                       std::to_string(ReplayLimits::kMaxPrefs),
               false;
    launch.prefs.clear();
    // Stops at the first failed read; the entry added from zeroed data does not matter, because
    // the ok() test below rejects the header.
    for (uint32_t i = 0; i < prefs && r.ok(); ++i) {
        std::string key;
        if (!r.Text(key, ReplayLimits::kMaxPrefKey, tooLong) && tooLong)
            return error = "saved value " + std::to_string(i + 1) + " has a key longer than " +
                           std::to_string(ReplayLimits::kMaxPrefKey) + " bytes",
                   false;
        launch.prefs.emplace_back(std::move(key), static_cast<int32_t>(r.U32()));
    }
    if (!r.ok()) return error = "truncated: the header is cut short", false;
    return true;
}

// Reads one event and appends it to out.events. A failed read yields zeros, so value checks that 0
// would fail also ask r.ok(), and the cut is reported as truncation near the end.
bool ParseEvent(Reader& r, Replay& out, size_t frame, std::string& error) {
    using Kind = InputEvent::Kind;
    ReplayEvent e;
    const uint8_t kind = r.U8();
    if (kind >= static_cast<uint8_t>(Kind::Count))
        return error = FrameError(frame, "unknown input event kind " + std::to_string(kind)), false;
    e.kind = static_cast<Kind>(kind);
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerUp:
        case Kind::PointerMove:
        case Kind::Stick:
            // Any value: the input facility takes whatever a device gives it, and a replay
            // must hold whatever its recording saw.
            e.at = r.V2();
            break;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const uint8_t key = r.U8();
            // Without r.ok() a file cut just before this byte would be reported as having unknown
            // key 0.
            if (r.ok() && (key == 0 || key >= static_cast<uint8_t>(Key::Count)))
                return error = FrameError(frame, "unknown key " + std::to_string(key)), false;
            e.key = static_cast<Key>(key);
            break;
        }
        case Kind::Text: {
            std::string text;
            bool tooLong = false;
            if (!r.Text(text, ReplayLimits::kMaxTextBytes, tooLong) && tooLong)
                return error = FrameError(frame, "typed text longer than " +
                                                     std::to_string(ReplayLimits::kMaxTextBytes) +
                                                     " bytes"),
                       false;
            // Typed text is pooled in one string, and the event keeps an offset, which stays right
            // when the string grows and moves. After "ab", a following "c" gets textStart 2 and
            // textSize 1.
            e.textStart = static_cast<uint32_t>(out.text.size());
            e.textSize = static_cast<uint32_t>(text.size());
            out.text += text;
            break;
        }
        case Kind::Focus: {
            const uint8_t focused = r.U8();
            if (r.ok() && focused > 1)
                return error = FrameError(frame, "a focus change is neither on nor off"), false;
            e.focused = focused == 1;
            break;
        }
        case Kind::Count:
            break;
    }
    if (!r.ok()) return error = FrameError(frame, "truncated inside an input event"), false;
    out.events.push_back(e);
    return true;
}

// Reads one frame after its mark, which ParseReplay has already consumed. The frame is appended
// only once its events have parsed, so out.frames.size() is the index of the frame being read
// until then.
bool ParseFrame(Reader& r, Replay& out, std::string& error) {
    const size_t index = out.frames.size();
    ReplayFrame f;
    f.dt = r.F32();
    const uint8_t flags = r.U8();
    // Unknown bits are refused, since they could announce fields this reader would not skip.
    if (flags & ~kScreenChanged)
        return error = FrameError(index, "unknown frame flags " + std::to_string(flags)), false;
    if (flags & kScreenChanged) {
        f.screen = r.V2();
        // A minimised window's drawable is 0 by 0: a size, if not a usable one.
        if (r.ok() && !(Finite(f.screen) && f.screen.x >= 0 && f.screen.y >= 0))
            return error = FrameError(index, "the screen size is not a size"), false;
    } else if (index == 0) {
        return error = "frame 1 does not give the screen size", false;
    } else {
        // The size is stored only when it changes, so a frame without one inherits its
        // predecessor's. The branch above guarantees that there is a predecessor.
        f.screen = out.frames.back().screen;
    }
    // No upper bound: a laptop asleep for a day gives its run a day-long frame.
    if (r.ok() && !(std::isfinite(f.dt) && f.dt >= 0.0f))
        return error = FrameError(index, "the time step is not a finite number of seconds from 0"),
               false;
    f.eventCount = r.U16();
    // The frame's events are the eventCount entries of out.events from here on: after frames with
    // 3 and 2 events, the next one starts at 5.
    f.firstEvent = static_cast<uint32_t>(out.events.size());
    if (!r.ok()) return error = FrameError(index, "truncated inside the frame"), false;
    for (uint32_t i = 0; i < f.eventCount; ++i)
        if (!ParseEvent(r, out, index, error)) return false;
    out.frames.push_back(f);
    return true;
}

}  // namespace

// Applies the limits that ParseHeader enforces, so a launch can be tested before it is recorded.
// Returns the first limit broken, or an empty string.
std::string LaunchBeyondLimits(const ReplayLaunch& launch) {
    if (launch.scene.size() > ReplayLimits::kMaxSceneName)
        return "the scene name is longer than " + std::to_string(ReplayLimits::kMaxSceneName) +
               " bytes";
    if (launch.prefs.size() > ReplayLimits::kMaxPrefs)
        return "the save holds " + std::to_string(launch.prefs.size()) + " values, more than " +
               std::to_string(ReplayLimits::kMaxPrefs);
    for (const auto& [key, value] : launch.prefs)
        if (key.size() > ReplayLimits::kMaxPrefKey)
            return "the saved key \"" + key.substr(0, 32) + "...\" is longer than " +
                   std::to_string(ReplayLimits::kMaxPrefKey) + " bytes";
    return {};
}

// Rebuilds the input event from its stored form. The text is a view into this Replay's string, so
// the event must not outlive the Replay or be used after that string changes.
InputEvent Replay::Event(const ReplayEvent& e) const {
    InputEvent event{.kind = e.kind, .at = e.at, .key = e.key, .focused = e.focused};
    if (e.kind == InputEvent::Kind::Text)
        event.text = std::string_view(text).substr(e.textStart, e.textSize);
    return event;
}

// Assumes the launch is within the limits LaunchBeyondLimits tests; nothing is checked here.
void EncodeHeader(const ReplayLaunch& launch, std::vector<uint8_t>& out) {
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    PutU32(out, kReplayVersion);
    PutU64(out, launch.seed);
    PutU64(out, launch.contentHash);
    PutU8(out, static_cast<uint8_t>((launch.level ? kHasLevel : 0) |
                                    (launch.character ? kHasCharacter : 0) |
                                    (launch.reverseRoots ? kReverseRoots : 0)));
    // An absent level is written as 0 too, so the fields keep fixed places; the flag above tells
    // it from a real level 0.
    PutU32(out, static_cast<uint32_t>(launch.level.value_or(0)));
    PutU32(out, static_cast<uint32_t>(launch.character.value_or(0)));
    PutText(out, launch.scene);
    PutU32(out, static_cast<uint32_t>(launch.prefs.size()));
    for (const auto& [key, value] : launch.prefs) {
        PutText(out, key);
        PutU32(out, static_cast<uint32_t>(value));
    }
}

void EncodeEvent(const InputEvent& e, std::vector<uint8_t>& out) {
    using Kind = InputEvent::Kind;
    PutU8(out, static_cast<uint8_t>(e.kind));
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerUp:
        case Kind::PointerMove:
        case Kind::Stick:
            PutVec2(out, e.at);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            PutU8(out, static_cast<uint8_t>(e.key));
            break;
        case Kind::Text:
            // Cut to the limit ParseEvent enforces, so a very long input does not make the
            // recording unreadable.
            PutText(out, e.text.substr(0, ReplayLimits::kMaxTextBytes));
            break;
        case Kind::Focus:
            PutU8(out, e.focused ? 1 : 0);
            break;
        case Kind::Count:
            break;
    }
}

// `events` holds the events already encoded by EncodeEvent, and eventCount must be their number,
// at most 65535, as the reader relies on it to find the next frame. A screen must be given for the
// first frame; later ones may omit it if it has not changed.
void EncodeFrame(float dt, const std::optional<Vec2>& screen, uint32_t eventCount,
                 const std::vector<uint8_t>& events, std::vector<uint8_t>& out) {
    PutU8(out, kFrameMark);
    PutF32(out, dt);
    PutU8(out, screen ? kScreenChanged : 0);
    if (screen) PutVec2(out, *screen);
    PutU16(out, static_cast<uint16_t>(eventCount));
    out.insert(out.end(), events.begin(), events.end());
}

// `checksum` must already cover each byte written before this record, from the magic on. The mark
// and count are added here to a copy, and the result is stored last, outside its own sum.
void EncodeEnd(uint64_t frames, Fnv1a64 checksum, std::vector<uint8_t>& out) {
    const size_t start = out.size();
    PutU8(out, kEndMark);
    PutU64(out, frames);
    checksum.Add(out.data() + start, out.size() - start);
    PutU64(out, checksum.value());
}

// Resets `out` first; on false it may still hold what was read before the fault.
bool ParseReplay(const std::vector<uint8_t>& bytes, Replay& out, std::string& error) {
    out = Replay{};
    Reader r(bytes.data(), bytes.size());
    char magic[sizeof kMagic];
    if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return error = "not a replay file (it does not start with GFREPLAY)", false;
    const uint32_t version = r.U32();
    if (!r.ok()) return error = "truncated: the header is cut short", false;
    // Tested before the checksum, so a file of another version is named as such and not as
    // damaged.
    if (version != kReplayVersion)
        return error = "unknown version " + std::to_string(version) + " (this build reads " +
                       std::to_string(kReplayVersion) + ")",
               false;
    // The checksum first: nothing of a damaged file is believed, not even its lengths.
    if (bytes.size() < sizeof magic + 4 + kEndBytes || bytes[bytes.size() - kEndBytes] != kEndMark)
        return error = "truncated: it ends without its end record (the recording was cut off)",
               false;
    Fnv1a64 sum;
    // Covers everything but the last 8 bytes, which hold the sum itself.
    sum.Add(bytes.data(), bytes.size() - 8);
    Reader tail(bytes.data() + bytes.size() - 8, 8);
    if (tail.U64() != sum.value())
        return error = "checksum mismatch: the file is damaged or was changed", false;

    // The span between the version and the end record; the size test above keeps these
    // subtractions from wrapping. With no scene, saved values or frames, the header takes 31 bytes
    // and the file 12 + 31 + 17 = 60.
    Reader body(bytes.data() + sizeof magic + 4, bytes.size() - sizeof magic - 4 - kEndBytes);
    if (!ParseHeader(body, out.launch, error)) return false;
    // The frames have no count in front: they run until the body is used up, and the end record
    // confirms their number afterwards.
    while (body.left() > 0) {
        if (body.U8() != kFrameMark)
            return error = FrameError(out.frames.size(), "not a frame record"), false;
        if (!ParseFrame(body, out, error)) return false;
    }
    // Skips the one-byte mark to reach the frame count.
    Reader end(bytes.data() + bytes.size() - kEndBytes + 1, 8);
    const uint64_t frames = end.U64();
    if (frames != out.frames.size())
        return error = "the end record counts " + std::to_string(frames) +
                       " frames, the file has " + std::to_string(out.frames.size()),
               false;
    return true;
}

// Opens the file at its end so that tellg gives its size, which is held against the limit before
// memory is reserved. Errors from ParseReplay gain the file's name in front.
bool LoadReplay(const std::string& file, Replay& out, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return error = "replay " + file + ": cannot be opened", false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > ReplayLimits::kMaxFileBytes)
        return error = "replay " + file + ": larger than " +
                       std::to_string(ReplayLimits::kMaxFileBytes >> 20) + " MiB",
               false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Back to the start, since opening left the position at the end.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return error = "replay " + file + ": short read", false;
    if (!ParseReplay(bytes, out, error)) return error = "replay " + file + ": " + error, false;
    return true;
}

}  // namespace gf
