// The flying kind's movement: it chases on the agent like the walkers (its height comes from its
// model, not the agent), stops its agent to shoot, drifts on to its last destination when it
// turns idle, never side-steps, and hangs from the eagle's claw when carried off.
#pragma once

#include "enemies/enemy_movement_base.h"
#include "framework/i_liftable.h"

namespace gf {

template <class T>
class TypeBuilder;

class EnemyFlyingMovement final : public EnemyMovementBase, public ILiftable {
    GF_TYPE(EnemyFlyingMovement)

public:
    static void Describe(TypeBuilder<EnemyFlyingMovement>& t);

    /// The carrier node the eagle's claw holds; the enemy hangs from it.
    Handle<Node> eagleGrabPoint;

    // ILiftable
    void Lifted(Node* eagle) override;
    Node* GetTransform() const override { return node(); }
    void Dropped(Vec3 dir) override;
    Routine GetDestroyed() override;
    bool isLifted() const override { return isLifted_; }
    void SetIsLifted(bool lifted) override { isLifted_ = lifted; }

    /// Shrink after a drop: starts this late, lasts this long (gone exactly at the switch-off).
    static constexpr float kShrinkDelay = 0.6f;
    static constexpr float kShrinkSeconds = 0.2f;

protected:
    void ChangeMovementOnIdle() override;
    void ChangeMovementOnMove() override;
    void ChangeMovementOnAttack() override;
    void ChangeMovementOnDead() override;
    void ChangeMovementOnDodge() override;
    void ChangeMovementOnBlackHole() override;

private:
    bool isLifted_ = false;
};

}  // namespace gf
