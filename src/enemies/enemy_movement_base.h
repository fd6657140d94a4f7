// Turns the brain's states into navigation: chase the hero, stand, turn to strike, be knocked
// back. Sits beside the EnemyBrainBase and listens to its OnStateChange; the kinds (grounded,
// flying) say what each state does to their agent.
//
// The per-frame step (the chase) runs only while the component is enabled, and only the Move
// hook enables it: it is switched off when the component is first enabled and by the hooks of
// the other states. Timed routines (knock-back, turn, shrink) run whatever that switch says.
#pragma once

#include "framework/enemy_state.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class EnemyBrainBase;
class NavMeshAgent;

class EnemyMovementBase : public Component {
    GF_TYPE(EnemyMovementBase)

private:
    // The chase reads both every frame: first, in the component's first two lines with the
    // handles they stand for.
    ResolvedHandle<EnemyBrainBase> brain_;
    ResolvedHandle<NavMeshAgent> agent_;

public:
    static void Describe(TypeBuilder<EnemyMovementBase>& t);

    /// The brain on the same node, taken when created.
    Handle<EnemyBrainBase> enemyBrainBase;
    /// The first agent in the enemy's hierarchy, taken when created.
    Handle<NavMeshAgent> agent;
    /// Between an eagle's drop and the switch-off.
    WaitSeconds delayAfterDropped{kDelayAfterDropped};
    /// Progress 0..1 of the running knock-back.
    float knockBackLerpValue = 0.0f;
    /// The position written in the last knock-back frame.
    Vec3 knockBackTempPos{0.0f};

    /// The brain's state callback: runs the hook of the delivered state. A Dodge is performed
    /// only from a chase (the brain's stored state, still the previous one, is Move); a Pushed
    /// starts the knock-back along the brain's lastPushDirection.
    void ChangeMovement(EnemyState state);

    void OnCreated() override;
    void OnFirstEnabled() override;
    /// The chase: the agent's destination follows the hero while the agent is on.
    void OnFrame() override;

    /// Knock-back: aim this far along the push direction (not normalised here) ...
    static constexpr float kKnockBackDistance = 5.0f;
    /// ... and land on the walkable point nearest the aim within this radius, else in place.
    static constexpr float kKnockBackSampleRadius = 20.0f;
    /// The arc's height is the data's knockBackCurve times this, above the start height.
    static constexpr float kKnockBackHeight = 4.0f;
    /// Progress per second: the arc lasts 0.5 s.
    static constexpr float kKnockBackSpeed = 2.0f;
    static constexpr float kDelayAfterDropped = 0.8f;

protected:
    virtual void ChangeMovementOnIdle() = 0;
    virtual void ChangeMovementOnMove() = 0;
    /// Attack and TripeAttack.
    virtual void ChangeMovementOnAttack() = 0;
    virtual void ChangeMovementOnDead() = 0;
    virtual void ChangeMovementOnDodge() = 0;
    /// Special: a black hole, the eagle or the lightning perk took the enemy.
    virtual void ChangeMovementOnBlackHole() = 0;

    /// Sets the agent's destination, if there is an agent.
    void MoveTowardEnemy(Vec3 target);
    /// The hero's position; false when the brain or the hero is missing.
    bool PlayerPosition(Vec3& out) const;
    /// Switches the agent on or off and sets its speed, each if there is an agent.
    void SetAgentOn(bool on);
    void SetAgentSpeed(float speed);
    /// The enemy data's chase speed (0 without data).
    float MoveSpeed() const;

    /// The shared part of a drop: off any parent, a free (non-kinematic) body that takes the
    /// impulse `dir`, a body added if the enemy has none. True when the enemy is active, and the
    /// kind should then start its shrink.
    bool ReleaseWithImpulse(Vec3 dir);
    /// After `delay` s the scale eases to zero over `duration` s; delayAfterDropped after the
    /// start the enemy is switched off.
    Routine ShrinkAndSwitchOff(float delay, float duration);

private:
    void KnockBack(Vec3 pushDirection);
    Routine KnockBackArc(Vec3 start, Vec3 target);

    RoutineId knockBack_;
};

}  // namespace gf
