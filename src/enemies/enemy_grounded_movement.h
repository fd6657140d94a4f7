// The walking kinds' movement (mini and tank): chase on the agent, stand still to strike after
// turning to face the hero, side-step with a hop when a shot is coming, and hang from the
// eagle's claw when it carries them off.
#pragma once

#include "enemies/enemy_movement_base.h"
#include "framework/i_liftable.h"
#include "platform/tween/easing.h"

namespace gf {

template <class T>
class TypeBuilder;
class Collider;

class EnemyGroundedMovement final : public EnemyMovementBase, public ILiftable {
    GF_TYPE(EnemyGroundedMovement)

public:
    static void Describe(TypeBuilder<EnemyGroundedMovement>& t);

    /// Markers to the enemy's left and right; a side-step goes to one of them, half and half.
    Handle<Node> leftDodgeIndicator;
    Handle<Node> rightDodgeIndicator;
    /// Easing of the hop's rise; the fall uses the tweens' default easing.
    Ease tweenType = Ease::OutQuad;
    /// The carrier node the eagle's claw holds; the enemy hangs from it.
    Handle<Node> eagleGrabPoint;
    /// Where the running side-step goes.
    Vec3 tempDodge{0.0f};
    /// The enemy's own collider, taken when created; a trigger during the side-step.
    Handle<Collider> col;

    void OnCreated() override;

    // ILiftable
    void Lifted(Node* eagle) override;
    Node* GetTransform() const override { return node(); }
    void Dropped(Vec3 dir) override;
    Routine GetDestroyed() override;
    bool isLifted() const override { return isLifted_; }
    void SetIsLifted(bool lifted) override { isLifted_ = lifted; }

    /// The turn to the hero before a strike: a third of a second (progress per second).
    static constexpr float kTurnSpeed = 3.0f;
    /// Side-step: the marker's walkable point is looked for within this radius.
    static constexpr float kDodgeSampleRadius = 100.0f;
    static constexpr float kDodgeSeconds = 0.3f;
    /// The hop rises this high above the surface in the first half, falls back in the second.
    static constexpr float kHopHeight = 2.0f;
    static constexpr float kHopHalfSeconds = 0.15f;
    /// Shrink after a drop: starts this late, lasts this long.
    static constexpr float kShrinkDelay = 0.1f;
    static constexpr float kShrinkSeconds = 0.4f;

protected:
    void ChangeMovementOnIdle() override;
    void ChangeMovementOnMove() override;
    void ChangeMovementOnAttack() override;
    void ChangeMovementOnDead() override;
    void ChangeMovementOnDodge() override;
    void ChangeMovementOnBlackHole() override;

private:
    Routine TurnToPlayer();
    void SetHopHeight(float height);
    void EndSideStep();

    bool isLifted_ = false;
};

}  // namespace gf
