// The replay file: what is written reads back as it was, and a damaged, cut or forged file is
// refused with a reason rather than believed.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/replay_format.h"
#include "platform/content/content_hash.h"

namespace gf {
namespace {

using Kind = InputEvent::Kind;
using Bytes = std::vector<uint8_t>;

// Values that a careless reader would lose: 64-bit numbers using their high bits, a negative
// character and a negative saved value. The whole set is compared field by field after the round
// trip.
ReplayLaunch SampleLaunch() {
    ReplayLaunch launch;
    launch.seed = 0x0123456789abcdefull;
    launch.contentHash = 0xfeedface12345678ull;
    launch.level = 3;
    launch.scene = "dev/arena";
    launch.character = -2;
    launch.reverseRoots = true;
    launch.prefs = {{"FirstPlay", 1}, {"level", 3}, {"coins", -7}};
    return launch;
}

// Ten events that between them use every kind the tests here know, with text holding a two-byte
// UTF-8 letter, and coordinates of NaN, infinity and minus zero. SampleBody writes the count 10 by
// hand, so the two must change together.
std::vector<InputEvent> SampleEvents() {
    return {
        {.kind = Kind::PointerDown, .at = Vec2(10.5f, 20.25f)},
        {.kind = Kind::PointerMove, .at = Vec2(11.0f, -0.0f)},
        {.kind = Kind::KeyDown, .key = Key::F1},
        {.kind = Kind::Text, .text = "h\xc3\xa9llo"},
        {.kind = Kind::Focus, .focused = false},
        {.kind = Kind::Stick, .at = Vec2(NAN, 0.5f)},  // a device may give anything
        {.kind = Kind::PointerMove, .at = Vec2(INFINITY, 1.0f)},
        {.kind = Kind::PointerUp, .at = Vec2(12.0f, 13.0f)},
        {.kind = Kind::KeyUp, .key = Key::Escape},
        {.kind = Kind::Focus, .focused = true},
    };
}

// Closes a body with the end record, which carries the frame count and a checksum over the bytes
// before it. The count is written as given and not compared with the body, which lets a test forge
// a wrong one. The body is taken by value, so the caller's bytes stay as they were.
Bytes Seal(Bytes body, uint64_t frames) {
    Fnv1a64 sum;
    sum.Add(body.data(), body.size());
    EncodeEnd(frames, sum, body);
    return body;
}

/// Header, then a frame with every kind of event and the screen, one with neither, and one a
/// minimised window took a day over.
Bytes SampleBody() {
    Bytes out;
    EncodeHeader(SampleLaunch(), out);
    Bytes events;
    for (const InputEvent& e : SampleEvents()) EncodeEvent(e, events);
    // The events are encoded apart because a frame record gives their number ahead of their bytes.
    EncodeFrame(1.0f / 60.0f, Vec2(540.0f, 960.0f), 10, events, out);
    // nullopt means the screen is the same as in the frame before; the reader has to fill it in.
    EncodeFrame(0.25f, std::nullopt, 0, {}, out);
    EncodeFrame(86400.0f, Vec2(0.0f, 0.0f), 0, {}, out);
    return out;
}

// The sealed count of 3 matches the three frames of SampleBody. Exact equality on the floats is
// right here, since the format stores their bits and does no arithmetic on them.
TEST(ReplayFormatTest, EverythingWrittenReadsBackBitForBit) {
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(Seal(SampleBody(), 3), r, error)) << error;
    const ReplayLaunch want = SampleLaunch();
    EXPECT_EQ(r.launch.seed, want.seed);
    EXPECT_EQ(r.launch.contentHash, want.contentHash);
    EXPECT_EQ(r.launch.level, want.level);
    EXPECT_EQ(r.launch.scene, want.scene);
    EXPECT_EQ(r.launch.character, want.character);
    EXPECT_TRUE(r.launch.reverseRoots);
    EXPECT_EQ(r.launch.prefs, want.prefs);

    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].dt, 1.0f / 60.0f);
    EXPECT_EQ(r.frames[1].dt, 0.25f);
    EXPECT_EQ(r.frames[2].dt, 86400.0f);
    EXPECT_EQ(r.frames[2].screen, Vec2(0.0f));
    EXPECT_EQ(r.frames[0].screen, Vec2(540.0f, 960.0f));
    EXPECT_EQ(r.frames[1].screen, Vec2(540.0f, 960.0f)) << "an unchanged screen carries over";
    EXPECT_EQ(r.frames[1].eventCount, 0u);

    const std::vector<InputEvent> want_events = SampleEvents();
    ASSERT_EQ(r.frames[0].eventCount, want_events.size());
    for (size_t i = 0; i < want_events.size(); ++i) {
        // Frames hold no events of their own: `firstEvent` is an offset into the replay's shared
        // list, and Event() turns the entry found there into an InputEvent.
        const InputEvent got = r.Event(r.events[r.frames[0].firstEvent + i]);
        const InputEvent& w = want_events[i];
        EXPECT_EQ(got.kind, w.kind) << i;
        // Bits, not values: NaN and -0 must come back as they went.
        EXPECT_EQ(std::bit_cast<uint32_t>(got.at.x), std::bit_cast<uint32_t>(w.at.x)) << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(got.at.y), std::bit_cast<uint32_t>(w.at.y)) << i;
        EXPECT_EQ(got.key, w.key) << i;
        EXPECT_EQ(got.focused, w.focused) << i;
        EXPECT_EQ(got.text, w.text) << i;
    }
}

// Damage is tried at each byte of a good file with three masks: the lowest bit, the highest bit
// and all eight. None is zero, so the byte really changes each time. Then the file is cut at each
// length short of the whole.
TEST(ReplayFormatTest, AnyChangedByteOrCutIsRefused) {
    const Bytes good = Seal(SampleBody(), 3);
    Replay r;
    std::string error;
    for (size_t i = 0; i < good.size(); ++i)
        for (uint8_t flip : {0x01, 0x80, 0xff}) {
            Bytes bad = good;
            bad[i] ^= flip;
            // Cleared on each round, so that a reason left by the previous one cannot pass for
            // this one's.
            error.clear();
            EXPECT_FALSE(ParseReplay(bad, r, error)) << "byte " << i << " ^ " << int(flip);
            EXPECT_FALSE(error.empty());
        }
    // Starts at the empty file and stops one byte short of the full size, since the full file is
    // valid.
    for (size_t size = 0; size < good.size(); ++size) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        error.clear();
        EXPECT_FALSE(ParseReplay(cut, r, error)) << "cut to " << size;
        // Which of the three reasons comes up depends on where the cut falls, so the test accepts
        // them all but no other, such as a complaint about a frame's content.
        const bool named = error.find("truncated") != std::string::npos ||
                           error.find("checksum") != std::string::npos ||
                           error.find("not a replay") != std::string::npos;
        EXPECT_TRUE(named) << "cut to " << size << ": " << error;
    }
}

TEST(ReplayFormatTest, TheReasonNamesWhatIsWrong) {
    const Bytes good = Seal(SampleBody(), 3);
    Replay r;
    std::string error;
    struct Case {
        const char* reason;
        std::function<Bytes()> make;
    };
    // The version starts at byte 8. Changing it also spoils the checksum, yet the reason expected
    // is the version, so the reader has to look at the version before the checksum.
    auto withVersion = [&](uint8_t v) {
        Bytes b = good;
        b[8] = v;
        return b;
    };
    // Measured rather than written down, so the checksum case below still finds the first frame if
    // the header changes length.
    const size_t headerSize = [] {
        Bytes h;
        EncodeHeader(SampleLaunch(), h);
        return h.size();
    }();
    // A file a tool forged, its checksum right: the bounds still hold.
    auto frame = [&](const std::function<void(Bytes&)>& body, uint64_t frames = 1) {
        // Header, then whatever the case writes, then a valid seal. The checksum passes, so the
        // refusal has to come from the bounds on the content itself.
        Bytes b;
        EncodeHeader(SampleLaunch(), b);
        body(b);
        return Seal(b, frames);
    };
    // Low byte first, as in the file: 2000 is 0x07D0 and is written as D0 07.
    auto u16 = [](Bytes& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto f32 = [](Bytes& b, float v) {
        // The bits are copied as they are, so NaN and negative numbers can be forged as well, and
        // then written low byte first.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    };
    // Writes a frame up to and including its event count: tag, time step, screen flag, the size if
    // flagged, count. The events are left to the caller, so a count of 3 with nothing after it
    // makes a frame that ends inside its events.
    auto frameStart = [&](Bytes& b, float dt, bool screen, uint16_t events) {
        b.push_back('F');
        f32(b, dt);
        b.push_back(screen ? 1 : 0);
        if (screen) f32(b, 540.0f), f32(b, 960.0f);
        u16(b, events);
    };
    const Case cases[] = {
        {"not a replay file", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0}; }},
        {"unknown version 2 (this build reads 1)", [&] { return withVersion(2); }},
        {"unknown version 0", [&] { return withVersion(0); }},
        {"truncated: it ends without its end record",
         [&] { return Bytes(good.begin(), good.end() - 1); }},
        {"checksum mismatch",
         [&] {
             // The tag takes the byte at headerSize and the time step the four after it, so +3 is
             // the third byte of the time step.
             Bytes b = good;
             b[headerSize + 3] ^= 4;  // inside the first frame's time step
             return b;
         }},
        {"saved values, more than 4096",
         [&] {
             // With no saved values the count is the last thing in the header, which is why its
             // bytes can be found from the end.
             Bytes b;
             ReplayLaunch launch = SampleLaunch();
             launch.prefs.clear();
             EncodeHeader(launch, b);
             b[b.size() - 2] = 0x40;  // the count's high bytes: far more than the bound
             return Seal(b, 0);
         }},
        {"frame 1 does not give the screen size",
         [&] { return frame([&](Bytes& b) { frameStart(b, 0.01f, false, 0); }); }},
        {"frame 1: the time step is not a finite number of seconds from 0",
         [&] { return frame([&](Bytes& b) { frameStart(b, NAN, true, 0); }); }},
        {"frame 1: the time step",
         [&] { return frame([&](Bytes& b) { frameStart(b, -0.5f, true, 0); }); }},
        {"frame 1: truncated inside an input event",
         [&] { return frame([&](Bytes& b) { frameStart(b, 0.01f, true, 3); }); }},
        {"frame 1: unknown input event kind 99",
         [&] {
             return frame([&](Bytes& b) {
                 // One event is announced and only its kind byte follows: the kind must be refused
                 // before its content is read, or the reason would be truncation.
                 frameStart(b, 0.01f, true, 1);
                 b.push_back(99);
             });
         }},
        {"frame 1: unknown key 200",
         [&] {
             return frame([&](Bytes& b) {
                 frameStart(b, 0.01f, true, 1);
                 b.push_back(static_cast<uint8_t>(Kind::KeyDown));
                 b.push_back(200);
             });
         }},
        {"frame 1: a focus change is neither on nor off",
         [&] {
             return frame([&](Bytes& b) {
                 frameStart(b, 0.01f, true, 1);
                 b.push_back(static_cast<uint8_t>(Kind::Focus));
                 // Only 0 and 1 are valid for a focus change; 2 shows that the reader does not
                 // take any non-zero byte as true.
                 b.push_back(2);
             });
         }},
        {"frame 1: typed text longer than 1024 bytes",
         [&] {
             return frame([&](Bytes& b) {
                 frameStart(b, 0.01f, true, 1);
                 b.push_back(static_cast<uint8_t>(Kind::Text));
                 // All 2000 bytes are really there, so the text is refused for its length and not
                 // because the record is cut short.
                 u16(b, 2000);
                 b.insert(b.end(), 2000, 'a');
             });
         }},
        {"frame 1: the screen size is not a size",
         [&] {
             return frame([&](Bytes& b) {
                 // Built by hand because frameStart can only write a size of 540 by 960.
                 b.push_back('F');
                 f32(b, 0.01f);
                 b.push_back(1);
                 f32(b, -1.0f), f32(b, 960.0f);
                 u16(b, 0);
             });
         }},
        {"frame 2: not a frame record",
         [&] {
             return frame([&](Bytes& b) {
                 // A good frame comes first, so the stray tag stands where a second record would
                 // begin. Frames are counted from 1 in the reasons, hence "frame 2".
                 frameStart(b, 0.01f, true, 0);
                 b.push_back('X');
             });
         }},
        {"the end record counts 5 frames, the file has 1",
         [&] { return frame([&](Bytes& b) { frameStart(b, 0.01f, true, 0); }, 5); }},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ParseReplay(c.make(), r, error)) << c.reason;
        // The reason may stand anywhere in the message, unlike in tests that demand it at the
        // start.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " / " << error;
    }
}

}  // namespace
}  // namespace gf
