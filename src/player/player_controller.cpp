#include "player/player_controller.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"

namespace gf {

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.State("playerChild", &PlayerController::playerChild)
        .State("moveDirection", &PlayerController::moveDirection)
        .State("spinning", &PlayerController::spinning)
        .State("stoppedFunc", &PlayerController::stoppedFunc);
}
GF_REGISTER(PlayerController)

void PlayerController::OnFirstEnabled() {
    if (PlayerBrain* brain = node()->GetComponent<PlayerBrain>())
        brain->onStunnedStateChange.AddListener(this, [this](bool s) { RestrictFunctionality(s); });
}

}  // namespace gf
