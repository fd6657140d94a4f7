#include "player/player_input.h"

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
    // Before the controller's step: on a lift the joystick is already back in the centre, and
    // the release jump must read the move direction the drag left, not the centred one.
    t.Steps(StepOrder::Input)
        .Signal("OnFingerUpEvent", &PlayerInput::OnFingerUpEvent)
        .Signal("OnFingerDownEvent", &PlayerInput::OnFingerDownEvent);
}
GF_REGISTER(PlayerInput)

void PlayerInput::OnFrame() {
    InputSystem* input = engine().GetSystem<InputSystem>();
    if (!input) return;
    if (input->state().pointerDown()) OnFingerDownEvent.Raise();
    if (input->state().pointerUp()) OnFingerUpEvent.Raise();
}

}  // namespace gf
