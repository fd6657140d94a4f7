/*
 * Translates the brain's state changes into movement hooks and runs the timed motions the kinds
 * share. The listener is added when the component is first enabled, and the component then
 * switches its own frame step off while state changes keep arriving. During a chase each frame
 * hands the hero's position to the agent. A knock-back takes the agent off, moves the node by
 * hand, then turns the agent on again and asks the brain for Move.
 */
#include "enemies/enemy_movement_base.h"

#include <algorithm>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/hero_view.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"

namespace gf {

void EnemyMovementBase::Describe(TypeBuilder<EnemyMovementBase>& t) {
    t.State("enemyBrainBase", &EnemyMovementBase::enemyBrainBase)
        .State("agent", &EnemyMovementBase::agent)
        .State("knockBackLerpValue", &EnemyMovementBase::knockBackLerpValue)
        .State("knockBackTempPos", &EnemyMovementBase::knockBackTempPos)
        .Op("ChangeMovement", &EnemyMovementBase::ChangeMovement);
}
GF_REGISTER(EnemyMovementBase)

void EnemyMovementBase::OnCreated() {
    enemyBrainBase = node()->GetComponent<EnemyBrainBase>();
    agent = node()->GetComponentInChildren<NavMeshAgent>();
}

void EnemyMovementBase::OnFirstEnabled() {
    // Relies on OnCreated having taken the brain's handle. Without a brain no listener is added,
    // and no state reaches the hooks by this route.
    if (EnemyBrainBase* brain = enemyBrainBase.get())
        brain->OnStateChange.AddListener(this, [this](EnemyState s) { ChangeMovement(s); });
    SetEnabled(false);
}

void EnemyMovementBase::ChangeMovement(EnemyState state) {
    switch (state) {
        case EnemyState::Idle:
            ChangeMovementOnIdle();
            break;
        case EnemyState::Move:
            ChangeMovementOnMove();
            break;
        case EnemyState::Attack:
        case EnemyState::TripeAttack:
            ChangeMovementOnAttack();
            break;
        case EnemyState::Dead:
            ChangeMovementOnDead();
            break;
        case EnemyState::Dodge: {
            // Listeners run before the brain stores the new state: this is the previous one.
            const EnemyBrainBase* brain = enemyBrainBase.get();
            if (brain && brain->enemyState == EnemyState::Move) ChangeMovementOnDodge();
            break;
        }
        case EnemyState::Special:
            ChangeMovementOnBlackHole();
            break;
        case EnemyState::Pushed:
            // The direction is read during the callback, so the brain must hold the new one before
            // it announces Pushed.
            if (const EnemyBrainBase* brain = enemyBrainBase.get())
                KnockBack(brain->lastPushDirection);
            break;
    }
}

void EnemyMovementBase::OnFrame() {
    // A knock-back switches the agent off without touching this component's own switch, so the
    // agent's state has to be checked here as well.
    const NavMeshAgent* a = agent_.Get(agent);
    Vec3 hero;
    if (a && a->enabled() && PlayerPosition(hero)) MoveTowardEnemy(hero);
}

void EnemyMovementBase::MoveTowardEnemy(Vec3 target) {
    if (NavMeshAgent* a = agent_.Get(agent)) a->SetDestination(target);
}

// `out` is written only on success, so a caller must not read it after false.
bool EnemyMovementBase::PlayerPosition(Vec3& out) const {
    const EnemyBrainBase* brain = brain_.Get(enemyBrainBase);
    const HeroView* hero = brain ? brain->playerBrain.get() : nullptr;
    if (!hero) return false;
    out = hero->GetPlayerPosition(0.0f);
    return true;
}

void EnemyMovementBase::SetAgentOn(bool on) {
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(on);
}

void EnemyMovementBase::SetAgentSpeed(float speed) {
    if (NavMeshAgent* a = agent.get()) a->speed = speed;
}

float EnemyMovementBase::MoveSpeed() const {
    const EnemyBrainBase* brain = enemyBrainBase.get();
    return brain && brain->enemyData ? brain->enemyData->agentMoveSpeed : 0.0f;
}

// --- knock-back ----------------------------------------------------------------------------

void EnemyMovementBase::KnockBack(Vec3 pushDirection) {
    // A push while still in the air starts the arc again from here: two arcs sharing one
    // progress would pull the enemy between two landing points and land it twice.
    StopRoutine(knockBack_);
    // The agent has to be off first, or it would go on steering the node against the positions the
    // arc writes.
    SetAgentOn(false);
    const Vec3 start = node()->position();
    Vec3 target = start;
    NavMeshHit hit;
    // The push's length scales the distance: a unit vector aims 5 units away, one of length 2 aims
    // 10. If no walkable point is found, target stays equal to start and the enemy rises and falls
    // on the spot.
    if (NavigationOf(engine()).SamplePosition(start + pushDirection * kKnockBackDistance, hit,
                                              kKnockBackSampleRadius))
        target = hit.position;
    knockBack_ = StartRoutine(KnockBackArc(start, target));
}

// Places the enemy by progress, not by velocity. With x going from 0 to 4 and a curve value of 1
// at progress 0.5, the enemy is then at x = 2, 4 units above its start height. Without enemy data
// the lift is 0 and it slides flat.
Routine EnemyMovementBase::KnockBackArc(Vec3 start, Vec3 target) {
    knockBackLerpValue = 0.0f;
    while (knockBackLerpValue <= 1.0f) {
        const EnemyBrainBase* brain = enemyBrainBase.get();
        const float p = std::clamp(knockBackLerpValue, 0.0f, 1.0f);
        const float lift =
            brain && brain->enemyData ? brain->enemyData->knockBackCurve.Evaluate(p) : 0.0f;
        knockBackTempPos = glm::mix(start, target, p);
        // Replaces the blended height, so the landing point's own y plays no part in the arc.
        knockBackTempPos.y = start.y + lift * kKnockBackHeight;
        node()->SetPosition(knockBackTempPos);
        knockBackLerpValue += kKnockBackSpeed * time().deltaTime;
        co_await NextFrame{};
    }
    // Whatever the curve ends on, the enemy lands at the height it left from.
    node()->SetPosition(Vec3(target.x, start.y, target.z));
    // The agent returns only after the final position is written, and before the state change, so
    // the Move hook finds it already on.
    SetAgentOn(true);
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->ChangeState(EnemyState::Move);
}

// --- the eagle's drop ----------------------------------------------------------------------

bool EnemyMovementBase::ReleaseWithImpulse(Vec3 dir) {
    // Leaving the parent comes first, so that the carrier's motion no longer moves the enemy while
    // physics drives it.
    node()->SetParent(nullptr);
    Rigidbody* body = node()->GetComponent<Rigidbody>();
    if (!body) body = node()->AddComponent<Rigidbody>();
    // A kinematic body ignores forces, so this must precede the impulse.
    body->SetKinematic(false);
    body->AddForce(dir, ForceMode::Impulse);
    return node()->activeInHierarchy();
}

Routine EnemyMovementBase::ShrinkAndSwitchOff(float delay, float duration) {
    // The tween runs beside the wait below, so delay plus duration should stay under
    // delayAfterDropped. With 0.1 and 0.4 the scale reaches zero at 0.5 s, and the switch-off
    // follows at 0.8 s.
    TweenSystem::Of(engine()).Scale(*node(), Vec3(0.0f), duration).SetDelay(delay);
    co_await delayAfterDropped;
    node()->SetActive(false);
}

}  // namespace gf
