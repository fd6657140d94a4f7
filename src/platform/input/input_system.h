// The input facility in the frame: latches the devices' events in the input phase, tells the
// scene when the app loses or regains focus, and holds the device's rumble.
#pragma once

#include "platform/engine/frame_system.h"
#include "platform/input/input_state.h"
#include "platform/input/rumble.h"

namespace gf {

class Engine;

class InputSystem final : public FrameSystem {
public:
    const char* name() const override { return "input"; }
    void Input(Engine& engine) override;

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }
    Rumble& rumble() { return rumble_; }

    /// The window lost (false) or regained (true) focus; the scene hears it as app paused /
    /// resumed in the next input phase, once per change.
    void SetFocused(bool focused);
    bool focused() const { return focused_; }

    /// The input state of the running engine; nullptr outside one.
    static InputState* Current();

private:
    InputState state_;
    Rumble rumble_;
    bool focused_ = true;
    bool reportedFocused_ = true;
};

}  // namespace gf
