// Layout by anchors and the routing of the primary touch: the top interactable widget under the
// finger takes it, the joystick gets the rest.
#include <gtest/gtest.h>

#include "platform/input/input_system.h"
#include "platform/widgets/button.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/joystick.h"
#include "platform/widgets/widget_system.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(WidgetLayout, AnchorsPivotAndSizeScaleToTheScreen) {
    const Rect screen{{0, 0}, {540, 960}};  // half the reference resolution
    const float s = WidgetSystem::ScreenScale(screen.max);
    EXPECT_FLOAT_EQ(s, 0.5f);
    // Stretched across the bottom half, inset by 20 reference pixels on each side.
    const Rect bottom = LayoutRect(screen, s, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    EXPECT_FLOAT_EQ(bottom.min.x, 10.0f);
    EXPECT_FLOAT_EQ(bottom.max.x, 530.0f);
    EXPECT_FLOAT_EQ(bottom.min.y, 490.0f);
    EXPECT_FLOAT_EQ(bottom.max.y, 950.0f);
    // 200×100 pinned by its top-right corner to the top-right, 30 in from each edge.
    const Rect corner = LayoutRect(screen, s, {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {200, 100});
    EXPECT_FLOAT_EQ(corner.max.x, 525.0f);
    EXPECT_FLOAT_EQ(corner.min.x, 425.0f);
    EXPECT_FLOAT_EQ(corner.min.y, 15.0f);
    EXPECT_FLOAT_EQ(corner.max.y, 65.0f);
}

class TouchRouting : public ::testing::Test {
protected:
    TouchRouting() {
        f.engine().SetScreenSize(Vec2(540, 960));
        widgets = f.engine().GetSystem<WidgetSystem>();
        input = &f.engine().GetSystem<InputSystem>()->state();
        joystick = Make<Joystick>("Joystick", {0, 0.5f}, {1, 1}, {0, 0});
        // A button inside the joystick's zone, drawn after it (on top).
        button = Make<Button>("Button", {0.5f, 0.75f}, {0.5f, 0.75f}, {300, 200});
        button->onClick.AddListener([this] { ++clicks; });
    }

    template <class T>
    T* Make(const char* name, Vec2 aMin, Vec2 aMax, Vec2 size, Node* parent = nullptr) {
        auto* w = f.Spawn(name, parent)->AddComponent<T>();
        w->anchorMin = aMin;
        w->anchorMax = aMax;
        w->size = size;
        return w;
    }
    void Tap(Vec2 p) {
        input->PushPointerDown(p);
        f.Frames(1);
        input->PushPointerUp(p);
        f.Frames(1);
    }

    test::SceneFixture f;
    WidgetSystem* widgets;
    InputState* input;
    Joystick* joystick;
    Button* button;
    int clicks = 0;
    const Vec2 onButton{270, 720};  // the centre of the button
    const Vec2 onZone{60, 900};     // joystick zone, no button
    const Vec2 offZone{270, 200};   // the top half: nothing there
};

TEST_F(TouchRouting, AButtonOverTheJoystickZoneTakesTheTouch) {
    widgets->Layout(f.scene(), Vec2(540, 960));
    EXPECT_EQ(widgets->RouteTouch(onButton), button);
    EXPECT_EQ(widgets->RouteTouch(onZone), joystick);
    EXPECT_EQ(widgets->RouteTouch(offZone), nullptr);

    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(joystick->held());
}

TEST_F(TouchRouting, ANonInteractableButtonLetsTheJoystickHaveIt) {
    button->interactable = false;
    widgets->Layout(f.scene(), Vec2(540, 960));
    EXPECT_EQ(widgets->RouteTouch(onButton), joystick);
    Tap(onButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchRouting, GroupsSwitchOffTheirChildrenOrSwallowTouches) {
    auto* group = Make<Group>("Group", {0, 0}, {1, 1}, {0, 0});
    auto* inner = Make<Button>("Inner", {0.5f, 0.2f}, {0.5f, 0.2f}, {200, 200}, group->node());
    widgets->Layout(f.scene(), Vec2(540, 960));
    EXPECT_EQ(widgets->RouteTouch(Vec2(270, 192)), inner);
    group->interactable = false;
    widgets->Layout(f.scene(), Vec2(540, 960));
    EXPECT_EQ(widgets->RouteTouch(Vec2(270, 192)), nullptr);
    // A modal panel on top: nothing under it, joystick included, sees the touch.
    group->interactable = true;
    group->blocksTouches = true;
    widgets->Layout(f.scene(), Vec2(540, 960));
    EXPECT_EQ(widgets->RouteTouch(onZone), group);
    EXPECT_EQ(widgets->RouteTouch(onButton), group);
}

// A hidden joystick (its group at alpha 0, the player's setting) still steers; one whose group
// is switched off (a modal choice on screen) lets the finger go nowhere.
TEST_F(TouchRouting, AJoystickInAGroupSwitchedOffTakesNoTouch) {
    auto* group = Make<Group>("Stick group", {0, 0}, {1, 1}, {0, 0});
    joystick->node()->SetParent(group->node(), false);
    struct Case {
        float alpha;
        bool interactable;
        bool steers;
    };
    for (Case c :
         {Case{1, true, true}, Case{0, true, true}, Case{1, false, false}, Case{0, false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "alpha " << c.alpha << " interactable " << c.interactable);
        group->alpha = c.alpha;
        group->interactable = c.interactable;
        input->PushPointerDown(onZone);
        f.Frames(1);
        EXPECT_EQ(joystick->held(), c.steers);
        input->PushPointerUp(onZone);
        f.Frames(1);
    }
}

TEST_F(TouchRouting, AClickNeedsTheTouchToEndOnTheButton) {
    input->PushPointerDown(onButton);
    f.Frames(1);
    EXPECT_TRUE(button->pressed());
    input->PushPointerMove(offZone);
    f.Frames(1);
    EXPECT_FALSE(button->pressed());
    input->PushPointerUp(offZone);
    f.Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchRouting, TheFloatingJoystickReadsTheFingerFromWhereItWentDown) {
    input->PushPointerDown(onZone);
    f.Frames(1);
    ASSERT_TRUE(joystick->held());
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.0f);
    // Half the radius (150 reference px = 75 px) right and the same up the screen.
    input->PushPointerMove(onZone + Vec2(37.5f, -37.5f));
    f.Frames(1);
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-4f);
    // Far past the ring: the deflection stays at 1.
    input->PushPointerMove(onZone + Vec2(400.0f, 0.0f));
    f.Frames(1);
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(joystick->Vertical(), 0.0f, 1e-4f);
    input->PushPointerUp(onZone);
    f.Frames(1);
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->axes(), Vec2(0.0f));
}

TEST_F(TouchRouting, ALiftAndANewTouchInOneFrameEndTheOldTouchAndKeepTheNew) {
    // A thumb re-gripping the joystick: the new touch holds it from where it went down.
    input->PushPointerDown(onZone);
    f.Frames(1);
    input->PushPointerUp(onZone);
    input->PushPointerDown(onZone + Vec2(100.0f, 0.0f));
    f.Frames(1);
    ASSERT_TRUE(joystick->held());
    input->PushPointerMove(onZone + Vec2(175.0f, 0.0f));  // the full radius (75 px) right
    f.Frames(1);
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f);
    // A button let go where it was pressed clicks, though the next touch lands in that frame.
    input->PushPointerUp(onZone);
    f.Frames(1);
    input->PushPointerDown(onButton);
    f.Frames(1);
    input->PushPointerUp(onButton);
    input->PushPointerDown(onZone);
    f.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(joystick->held());
}

TEST_F(TouchRouting, KeysAndTheControllerStickDriveTheSameAxes) {
    input->PushKeyDown(Key::W);
    input->PushKeyDown(Key::Right);
    f.Frames(1);
    EXPECT_NEAR(glm::length(joystick->axes()), 1.0f, 1e-5f);  // diagonal, clamped to 1
    EXPECT_GT(joystick->Horizontal(), 0.0f);
    EXPECT_GT(joystick->Vertical(), 0.0f);
    input->PushKeyUp(Key::W);
    input->PushKeyUp(Key::Right);
    input->SetStick(Vec2(-0.6f, 0.0f));
    f.Frames(1);
    EXPECT_NEAR(joystick->Horizontal(), -0.6f, 1e-5f);
}

TEST_F(TouchRouting, ScriptedAxesHoldUntilClearedButAFingerWins) {
    joystick->SetScriptedAxes(Vec2(0.3f, -2.0f));
    f.Frames(1);
    EXPECT_NEAR(glm::length(joystick->axes()), 1.0f, 1e-5f);
    EXPECT_LT(joystick->Vertical(), 0.0f);
    // Down and a move inside one frame: the joystick still centres where the finger landed.
    input->PushPointerDown(onZone);
    input->PushPointerMove(onZone + Vec2(75.0f, 0.0f));
    f.Frames(1);
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f);
    input->PushPointerUp(onZone);
    f.Frames(1);
    EXPECT_LT(joystick->Vertical(), 0.0f);  // back to the script once the finger lifts
    joystick->SetScriptedAxes(std::nullopt);
    f.Frames(1);
    EXPECT_EQ(joystick->axes(), Vec2(0.0f));
}

}  // namespace
}  // namespace gf
