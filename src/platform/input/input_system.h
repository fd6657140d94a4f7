// The input facility in the frame: latches the devices' events in the input phase, tells the
// scene when the app loses or regains focus, and holds the device's rumble.
#pragma once

#include "platform/engine/frame_system.h"
#include "platform/input/input_state.h"
#include "platform/input/rumble.h"

namespace gf {

class Engine;
class InputSystem;

/// Runs at the start of every input phase, before the latch: where a replay feeds its frame.
class InputFrameHook {
public:
    virtual ~InputFrameHook() = default;
    virtual void FrameStarts(Engine& engine, InputSystem& input) = 0;
};

class InputSystem final : public FrameSystem {
public:
    const char* name() const override { return "input"; }
    void Input(Engine& engine) override;

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }
    Rumble& rumble() { return rumble_; }

    /// The window lost (false) or regained (true) focus; the scene hears it as app paused /
    /// resumed in the next input phase, once per change. Ignored while devices are muted.
    void SetFocused(bool focused);
    bool focused() const { return focused_; }

    /// Called at the start of each input phase (nullptr: none); the engine does not own it.
    void SetFrameHook(InputFrameHook* hook) { hook_ = hook; }
    /// Applies a recorded event, focus changes included, even while devices are muted.
    void Feed(const InputEvent& event);

    /// The input state of the running engine; nullptr outside one.
    static InputState* Current();

private:
    void ApplyFocus(bool focused);

    InputState state_;
    InputFrameHook* hook_ = nullptr;
    Rumble rumble_;
    bool focused_ = true;
    bool reportedFocused_ = true;
};

}  // namespace gf
