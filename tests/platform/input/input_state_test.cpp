/*
 * Drives InputState by hand: push device events, call Latch to begin a frame, then read what that
 * frame shows. Down and up are edges that the next Latch ends, while held lasts until a release.
 * The stick is the exception to that order, as it can be read straight after SetStick. The last
 * test adds the observer, which is told of device pushes, and muting, which lets only fed events
 * through.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gf {
namespace {

TEST(InputState, EdgesLastExactlyOneFrame) {
    InputState s;
    s.PushPointerDown(Vec2(10, 20));
    s.PushKeyDown(Key::F12);
    s.Latch();
    EXPECT_TRUE(s.pointerDown());
    EXPECT_TRUE(s.pointerHeld());
    EXPECT_EQ(s.pointerPosition(), Vec2(10, 20));
    EXPECT_TRUE(s.keyDown(Key::F12));
    EXPECT_TRUE(s.keyHeld(Key::F12));
    // A Latch with nothing pushed since the last one ends the edges but leaves the pointer and the
    // key held.
    s.Latch();
    EXPECT_FALSE(s.pointerDown());
    EXPECT_TRUE(s.pointerHeld());
    EXPECT_FALSE(s.keyDown(Key::F12));
    EXPECT_TRUE(s.keyHeld(Key::F12));
    s.PushPointerUp(Vec2(11, 21));
    s.PushKeyUp(Key::F12);
    s.Latch();
    EXPECT_TRUE(s.pointerUp());
    EXPECT_FALSE(s.pointerHeld());
    EXPECT_TRUE(s.keyUp(Key::F12));
    EXPECT_FALSE(s.keyHeld(Key::F12));
}

// Both edges show in the same frame while held is already false, so code that polls held alone
// would miss such a tap.
TEST(InputState, ATapInsideOneFrameIsBothDownAndUp) {
    InputState s;
    s.PushPointerDown(Vec2(5, 5));
    s.PushPointerUp(Vec2(5, 5));
    s.PushKeyDown(Key::Space);
    s.PushKeyUp(Key::Space);
    s.Latch();
    EXPECT_TRUE(s.pointerDown());
    EXPECT_TRUE(s.pointerUp());
    EXPECT_FALSE(s.pointerHeld());
    EXPECT_TRUE(s.keyDown(Key::Space));
    EXPECT_TRUE(s.keyUp(Key::Space));
    EXPECT_FALSE(s.keyHeld(Key::Space));
}

// The reverse order of a tap: held follows the last push, so up then down ends held, where down
// then up ends released.
TEST(InputState, AReleaseAndANewPressInOneFrameLeaveTheKeyAndThePointerHeld) {
    InputState s;
    s.PushPointerDown(Vec2(1, 1));
    s.PushKeyDown(Key::Left);
    s.Latch();
    // Release and new press use different places, (1, 1) and (9, 9), so a mix-up of the two
    // recorded positions would show.
    s.PushPointerUp(Vec2(1, 1));
    s.PushPointerDown(Vec2(9, 9));
    s.PushKeyUp(Key::Left);
    s.PushKeyDown(Key::Left);
    s.Latch();
    EXPECT_TRUE(s.pointerRetouched());
    EXPECT_EQ(s.pointerUpPosition(), Vec2(1, 1));
    EXPECT_EQ(s.pointerDownPosition(), Vec2(9, 9));
    EXPECT_TRUE(s.pointerHeld());
    EXPECT_TRUE(s.keyUp(Key::Left));
    EXPECT_TRUE(s.keyDown(Key::Left));
    EXPECT_TRUE(s.keyHeld(Key::Left));
    // Left alone gives -1 on x, even in the frame that also holds its release.
    EXPECT_EQ(s.KeyboardAxes(), Vec2(-1, 0));
    s.Latch();
    EXPECT_FALSE(s.pointerRetouched());
    EXPECT_TRUE(s.keyHeld(Key::Left));
}

TEST(InputState, LosingFocusReleasesWhatIsHeld) {
    InputState s;
    s.PushPointerDown(Vec2(1, 1));
    s.PushKeyDown(Key::A);
    s.SetStick(Vec2(0.9f, 0.0f));
    s.Latch();
    // The releases reach readers through the next Latch as ordinary up edges, so code waiting for
    // an up still gets one.
    s.ReleaseAll();
    s.Latch();
    EXPECT_TRUE(s.pointerUp());
    EXPECT_TRUE(s.keyUp(Key::A));
    EXPECT_FALSE(s.keyHeld(Key::A));
    EXPECT_EQ(s.stick(), Vec2(0.0f));
}

TEST(InputState, TheStickHasADeadZoneAndNeverExceedsOne) {
    InputState s;
    // This push is about 0.07 long and must read as exactly zero, not merely as something small.
    s.SetStick(Vec2(0.05f, 0.05f));
    EXPECT_EQ(s.stick(), Vec2(0.0f));
    // The corner (1, 1) has length 1.41 and is brought back to 1; the tolerance allows for
    // rounding.
    s.SetStick(Vec2(1.0f, 1.0f));
    EXPECT_NEAR(glm::length(s.stick()), 1.0f, 1e-6f);
}

TEST(InputState, KeysByName) {
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("7"), Key::Num7);
    // An unknown name gives Key::Unknown, which callers can test for.
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::Unknown);
    EXPECT_STREQ(KeyName(Key::Left), "Left");
}

// What a replay relies on: the observer sees each device push as it was made, a muted state
// drops the devices' pushes, and a fed event has the push's effect.
TEST(InputState, ObserverSeesEachPushAndMutedDevicesGiveWayToFedEvents) {
    struct Log final : InputObserver {
        std::vector<InputEvent> seen;
        std::string texts;
        void Pushed(const InputEvent& e) override {
            seen.push_back(e);
            // Copies the characters during the call, so the check does not depend on what a stored
            // event's text refers to later.
            texts.append(e.text);
        }
    } log;
    InputState s;
    // The state calls back through this pointer, so log is declared before both states and
    // outlives them.
    s.SetObserver(&log);
    s.PushPointerDown(Vec2(1, 2));
    s.PushPointerMove(Vec2(3, 4));
    s.PushKeyDown(Key::Q);
    s.PushKeyDown(Key::Unknown);  // no key: nothing to see
    s.PushText("ab");
    s.SetStick(Vec2(0.0f, 0.7f));
    s.PushPointerUp(Vec2(5, 6));
    s.PushKeyUp(Key::Q);
    using Kind = InputEvent::Kind;
    const Kind kinds[] = {Kind::PointerDown, Kind::PointerMove, Kind::KeyDown, Kind::Text,
                          Kind::Stick,       Kind::PointerUp,   Kind::KeyUp};
    // Eight pushes give seven events, as the unknown key is left out. The assert also keeps the
    // indexing below in range.
    ASSERT_EQ(log.seen.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(log.seen[i].kind, kinds[i]) << i;
    EXPECT_EQ(log.seen[1].at, Vec2(3, 4));
    EXPECT_EQ(log.seen[2].key, Key::Q);
    EXPECT_EQ(log.texts, "ab");

    InputState muted;
    muted.SetObserver(&log);
    muted.SetDevicesMuted(true);
    const size_t before = log.seen.size();
    // The muted pushes use other values than the fed events, (9, 9) against (7, 8) and W against
    // E, so the checks tell which source got through.
    muted.PushPointerDown(Vec2(9, 9));
    muted.PushKeyDown(Key::W);
    muted.SetStick(Vec2(1.0f, 0.0f));
    muted.Feed({.kind = Kind::PointerDown, .at = Vec2(7, 8)});
    muted.Feed({.kind = Kind::KeyDown, .key = Key::E});
    muted.Feed({.kind = Kind::Text, .text = "z"});
    // Fed events, like pushes, are latched before their edges are read.
    muted.Latch();
    EXPECT_EQ(log.seen.size(), before) << "neither dropped pushes nor fed events are observed";
    EXPECT_TRUE(muted.pointerDown());
    EXPECT_EQ(muted.pointerPosition(), Vec2(7, 8));
    EXPECT_FALSE(muted.keyHeld(Key::W));
    EXPECT_TRUE(muted.keyDown(Key::E));
    EXPECT_EQ(muted.text(), "z");
    EXPECT_EQ(muted.stick(), Vec2(0.0f));
}

}  // namespace
}  // namespace gf
