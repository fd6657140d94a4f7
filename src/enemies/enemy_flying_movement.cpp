/*
 * Moves a flying enemy by switching this component and its agent and setting the agent's speed as
 * states change. When the eagle takes it, the enemy is removed from play and hung from the claw,
 * and a drop releases it to shrink away.
 */
#include "enemies/enemy_flying_movement.h"

#include "enemies/enemy_brain_base.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void EnemyFlyingMovement::Describe(TypeBuilder<EnemyFlyingMovement>& t) {
    t.Inherit<EnemyMovementBase>()
        .Field("eagleGrabPoint", &EnemyFlyingMovement::eagleGrabPoint)
        .State("isLifted", &EnemyFlyingMovement::isLifted)
        .Op("Dropped", &EnemyFlyingMovement::Dropped);
}
GF_REGISTER(EnemyFlyingMovement)

// --- state hooks ---------------------------------------------------------------------------

void EnemyFlyingMovement::ChangeMovementOnIdle() {
    // The agent keeps its destination and speed: the enemy drifts on to where it last aimed.
    SetEnabled(false);
}

void EnemyFlyingMovement::ChangeMovementOnMove() {
    SetEnabled(true);
    // An attack leaves the agent off at speed 0, so a chase has to restore both.
    SetAgentOn(true);
    SetAgentSpeed(MoveSpeed());
}

void EnemyFlyingMovement::ChangeMovementOnAttack() {
    SetEnabled(false);
    SetAgentOn(false);
    SetAgentSpeed(0.0f);
}

void EnemyFlyingMovement::ChangeMovementOnDead() {
    SetEnabled(false);
}

void EnemyFlyingMovement::ChangeMovementOnDodge() {}

void EnemyFlyingMovement::ChangeMovementOnBlackHole() {
    SetAgentSpeed(0.0f);
    SetAgentOn(false);
}

// --- the eagle -----------------------------------------------------------------------------

void EnemyFlyingMovement::Lifted(Node* eagle) {
    // Unlike the walkers it leaves its routines and tweens running.
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->ChangeState(EnemyState::Special);
    // Special makes an active, living enemy run its removal steps, so it counts as removed even if
    // the return below leaves it unhung.
    Node* grab = eagleGrabPoint.get();
    if (!grab || !eagle) return;
    // Detached first, since a grab point that sits under this enemy could not also become its
    // parent.
    grab->SetParent(nullptr);
    node()->SetParent(grab);
    node()->SetLocalPosition(Vec3(0.0f));
    grab->SetParent(eagle);
}

void EnemyFlyingMovement::Dropped(Vec3 dir) {
    // The shrink starts only if the release reports success.
    if (ReleaseWithImpulse(dir)) StartRoutine(GetDestroyed());
}

Routine EnemyFlyingMovement::GetDestroyed() {
    // With a 0.6 s delay and 0.2 s of shrinking, it is gone about 0.8 s after the drop.
    return ShrinkAndSwitchOff(kShrinkDelay, kShrinkSeconds);
}

}  // namespace gf
