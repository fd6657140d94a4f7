// Steering state of the hero, on the hero's root node: which model is the body, the joystick's
// world move direction and the flags that stop turning (whirlwind spin) or input (stun).
// Joystick reading and turning arrive with the input facility; until then the move direction is
// written by whoever drives the hero (the tests).
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Node;

class PlayerController final : public Component {
    GF_TYPE(PlayerController)

public:
    static void Describe(TypeBuilder<PlayerController>& t);

    /// The active character model: the node that moves and turns. Set by CharacterSetup.
    Handle<Node> playerChild;
    /// World move direction (joystick x, 0, joystick y); its length is the deflection, 0..1.
    Vec3 moveDirection{0.0f};
    /// The whirlwind spins the hero: no turning toward targets.
    bool spinning = false;
    /// Input handling is stopped while the hero is stunned.
    bool stoppedFunc = false;

    void OnFirstEnabled() override;

private:
    void RestrictFunctionality(bool disabled) { stoppedFunc = disabled; }
};

}  // namespace gf
