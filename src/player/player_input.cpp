#include "player/player_input.h"

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void PlayerInput::Describe(TypeBuilder<PlayerInput>& t) {
    t.Signal("OnFingerUpEvent", &PlayerInput::OnFingerUpEvent)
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
