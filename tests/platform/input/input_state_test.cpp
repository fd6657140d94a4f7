#include "platform/input/input_state.h"

#include <gtest/gtest.h>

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

TEST(InputState, AReleaseAndANewPressInOneFrameLeaveTheKeyAndThePointerHeld) {
    InputState s;
    s.PushPointerDown(Vec2(1, 1));
    s.PushKeyDown(Key::Left);
    s.Latch();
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
    s.ReleaseAll();
    s.Latch();
    EXPECT_TRUE(s.pointerUp());
    EXPECT_TRUE(s.keyUp(Key::A));
    EXPECT_FALSE(s.keyHeld(Key::A));
    EXPECT_EQ(s.stick(), Vec2(0.0f));
}

TEST(InputState, TheStickHasADeadZoneAndNeverExceedsOne) {
    InputState s;
    s.SetStick(Vec2(0.05f, 0.05f));
    EXPECT_EQ(s.stick(), Vec2(0.0f));
    s.SetStick(Vec2(1.0f, 1.0f));
    EXPECT_NEAR(glm::length(s.stick()), 1.0f, 1e-6f);
}

TEST(InputState, KeysByName) {
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("7"), Key::Num7);
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::Unknown);
    EXPECT_STREQ(KeyName(Key::Left), "Left");
}

}  // namespace
}  // namespace gf
