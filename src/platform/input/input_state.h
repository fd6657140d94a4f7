// Polled input for one frame: the primary pointer (a touch, or the mouse acting as one), keys,
// typed text and a game controller's left stick.
//
// Devices (the window, the test driver, tests) push raw events at any time; the input phase of
// the frame latches them, so "went down this frame" holds for exactly one frame and every reader
// in that frame sees the same state. Pointer positions are drawable pixels, origin at the top
// left, y down (Camera screen points have y up: yUp = screenHeight - y).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/math.h"

namespace gf {

enum class Key : uint8_t {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Home,
    End,
    Shift,
    Ctrl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// "F12", "A", "Left", "Space", ... (case-insensitive); Key::Unknown when unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

/// One push of a device, as replays record and feed it.
struct InputEvent {
    enum class Kind : uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        Stick,
        Text,
        Focus,  // the app lost (false) or regained focus; the input system applies it
        Count
    };
    Kind kind = Kind::PointerMove;
    Vec2 at{0.0f};  // the pointer's position, or the stick's axes
    Key key = Key::Unknown;
    bool focused = true;
    std::string_view text{};  // typed text, valid only while the event is being handled
};

/// Sees every push a device makes, before it takes effect (a replay being recorded).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void Pushed(const InputEvent& event) = 0;
};

class InputState {
public:
    // --- devices push ----------------------------------------------------------------------
    void PushPointerDown(Vec2 position);
    void PushPointerUp(Vec2 position);
    void PushPointerMove(Vec2 position);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    /// UTF-8 text typed since the last frame (for text fields).
    void PushText(std::string_view utf8);
    /// Left stick, each axis in [-1, 1] with y up; values inside the dead zone read as 0.
    void SetStick(Vec2 stick);
    /// Forgets held keys and the held pointer (focus lost: their up events never come).
    void ReleaseAll();

    /// The input phase: makes what was pushed since the last call this frame's state.
    void Latch();

    // --- replays -----------------------------------------------------------------------------
    /// Every device push is shown to `observer` (nullptr: none) before it takes effect.
    void SetObserver(InputObserver* observer) { observer_ = observer; }
    /// While muted, device pushes are dropped: a replay's Feed is the only input.
    void SetDevicesMuted(bool muted) { devicesMuted_ = muted; }
    bool devicesMuted() const { return devicesMuted_; }
    InputObserver* observer() const { return observer_; }
    /// Applies an event as a device push would, muted or not (a Focus event is the input
    /// system's: InputSystem::Feed).
    void Feed(const InputEvent& event);

    // --- the game polls ----------------------------------------------------------------------
    bool pointerDown() const { return pointerDown_; }  // went down this frame
    bool pointerUp() const { return pointerUp_; }      // went up this frame
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    /// Where the pointer went down, when it did this frame (it may have moved on since).
    Vec2 pointerDownPosition() const { return pointerDownPosition_; }
    /// Where the pointer went up, when it did this frame.
    Vec2 pointerUpPosition() const { return pointerUpPosition_; }
    /// It came up and went down again within this frame (a quick re-grip): the lift belongs to
    /// the touch before, the pointer is held by a new one.
    bool pointerRetouched() const { return pointerDown_ && pointerUp_ && pointerHeld_; }

    bool keyDown(Key k) const { return keys_[Index(k)] & kDownThisFrame; }
    bool keyUp(Key k) const { return keys_[Index(k)] & kUpThisFrame; }
    bool keyHeld(Key k) const { return keys_[Index(k)] & kHeld; }

    const std::string& text() const { return text_; }
    Vec2 stick() const { return stick_; }

    /// The joystick axes the keyboard asks for: arrows and WASD, each axis in {-1, 0, 1}, y up.
    Vec2 KeyboardAxes() const;

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    /// A device's push: dropped while muted, shown to the observer, then applied.
    void FromDevice(const InputEvent& event);
    static constexpr uint8_t kHeld = 1, kDownThisFrame = 2, kUpThisFrame = 4;
    static constexpr uint8_t kPendingDown = 8, kPendingUp = 16;
    // Whether the last of the pending events holds the key: a release and a new press in one
    // frame leave it held, a press and a release (a tap) leave it up.
    static constexpr uint8_t kPendingHeld = 32;

    std::array<uint8_t, static_cast<size_t>(Key::Count)> keys_{};
    bool pendingPointerDown_ = false, pendingPointerUp_ = false, pendingHeld_ = false;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pendingPosition_{0.0f}, pointerPosition_{0.0f};
    Vec2 pendingDownPosition_{0.0f}, pointerDownPosition_{0.0f};
    Vec2 pendingUpPosition_{0.0f}, pointerUpPosition_{0.0f};
    std::string pendingText_, text_;
    Vec2 stick_{0.0f};
    InputObserver* observer_ = nullptr;
    bool devicesMuted_ = false;
};

}  // namespace gf
