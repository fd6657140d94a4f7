// Steers the hero from the joystick, on the hero's root node: the world move direction (joystick
// up is world +z, right is +x, independent of the camera), the animation's blend values, and the
// turn toward the targets (their midpoint when there are two) or along the run. The displacement
// itself is the animation driver's movement step. Switched off until the round starts.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Node;
class Joystick;

class PlayerController final : public Component {
    GF_TYPE(PlayerController)

public:
    static void Describe(TypeBuilder<PlayerController>& t);

    /// The active character model: the node that moves and turns. Set by CharacterSetup.
    Handle<Node> playerChild;
    /// Found when the round starts; no joystick, no input.
    Handle<Joystick> joystick;
    /// The "MidPoint" node, moved toward the point the hero faces while it has targets.
    Handle<Node> midPoint;
    /// World move direction (joystick x, 0, joystick y); its length is the deflection, 0..1.
    Vec3 moveDirection{0.0f};
    /// moveDirection in the model's local axes.
    Vec3 relativeDirection{0.0f};
    /// The facing target point, y fixed at kFacingHeight.
    Vec3 tempMidPoint{0.0f};
    /// The whirlwind spins the hero: no turning.
    bool spinning = false;
    /// Input handling is stopped while the hero is stunned.
    bool stoppedFunc = false;

    /// One frame of steering with joystick axes in [-1, 1] (deflection at most 1).
    void Steer(Vec2 axes, float dt);

    void OnFirstEnabled() override;
    void OnFrame() override;

    /// Deflections at or below this count as standing.
    static constexpr float kRunThreshold = 0.01f;
    /// Units per second the mid point moves toward the facing point.
    static constexpr float kMidPointSpeed = 50.0f;
    /// Fraction per second of the turn along the run.
    static constexpr float kRunTurnRate = 10.0f;
    static constexpr float kFacingHeight = -1.0f;

private:
    void RestrictFunctionality(bool disabled) { stoppedFunc = disabled; }
    void Turn(float dt);
    void OnRoundStarted();
};

}  // namespace gf
