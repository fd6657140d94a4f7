#include "enemies/enemy_grounded_movement.h"

#include <algorithm>

#include "enemies/enemy_brain_base.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"

namespace gf {
namespace {

// The normalised linear blend along the shorter arc.
Quat Nlerp(Quat from, Quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(Quat(from * (1.0f - t) + to * t));
}

}  // namespace

void EnemyGroundedMovement::Describe(TypeBuilder<EnemyGroundedMovement>& t) {
    t.Inherit<EnemyMovementBase>()
        .Field("leftDodgeIndicator", &EnemyGroundedMovement::leftDodgeIndicator)
        .Field("rightDodgeIndicator", &EnemyGroundedMovement::rightDodgeIndicator)
        .Field("tweenType", &EnemyGroundedMovement::tweenType)
        .Field("eagleGrabPoint", &EnemyGroundedMovement::eagleGrabPoint)
        .State("isLifted", &EnemyGroundedMovement::isLifted)
        .State("tempDodge", &EnemyGroundedMovement::tempDodge)
        .Op("Dropped", &EnemyGroundedMovement::Dropped);
}
GF_REGISTER(EnemyGroundedMovement)

void EnemyGroundedMovement::OnCreated() {
    EnemyMovementBase::OnCreated();
    col = node()->GetComponent<Collider>();
}

// --- state hooks ---------------------------------------------------------------------------

void EnemyGroundedMovement::ChangeMovementOnIdle() {
    SetEnabled(false);
    SetAgentOn(false);
    SetAgentSpeed(0.0f);
}

void EnemyGroundedMovement::ChangeMovementOnMove() {
    SetEnabled(true);
    SetAgentOn(true);
    SetAgentSpeed(MoveSpeed());
}

void EnemyGroundedMovement::ChangeMovementOnAttack() {
    // The agent stays on at speed 0, so the enemy keeps its place on the crowd while it strikes.
    SetEnabled(false);
    StartRoutine(TurnToPlayer());
    SetAgentSpeed(0.0f);
}

void EnemyGroundedMovement::ChangeMovementOnDead() {
    StopAllRoutines();
    SetAgentSpeed(0.0f);
    SetEnabled(false);
}

void EnemyGroundedMovement::ChangeMovementOnBlackHole() {
    SetAgentSpeed(0.0f);
    SetAgentOn(false);
}

// --- turn to the hero ----------------------------------------------------------------------

Routine EnemyGroundedMovement::TurnToPlayer() {
    Vec3 hero;
    if (!PlayerPosition(hero)) co_return;
    const Quat start = node()->rotation();
    Vec3 direction = NormalizedOrZero(hero - node()->position());
    direction.y = 0.0f;
    const Quat target = LookRotation(direction);
    float t = 0.0f;
    while (t <= 1.0f) {
        t += kTurnSpeed * time().deltaTime;
        node()->SetRotation(Nlerp(start, target, std::clamp(t, 0.0f, 1.0f)));
        co_await NextFrame{};
    }
}

// --- side-step -----------------------------------------------------------------------------

void EnemyGroundedMovement::ChangeMovementOnDodge() {
    EnemyBrainBase* brain = enemyBrainBase.get();
    if (isLifted_ || !brain) return;
    brain->performingSpecialAnim = true;

    // Without its marker (a template missing one) the enemy hops in place.
    const Node* marker =
        (random().Value() <= 0.5f ? leftDodgeIndicator : rightDodgeIndicator).get();
    tempDodge = marker ? marker->position() : node()->position();
    NavMeshHit navHit;
    if (NavigationOf(engine()).SamplePosition(tempDodge, navHit, kDodgeSampleRadius))
        tempDodge = navHit.position;

    SetAgentSpeed(0.0f);
    if (Collider* c = col.get()) c->SetTrigger(true);

    // Only the ground-plane position is tweened: the height belongs to the agent and the hop,
    // and a tween of it would pin the model to the surface for the whole side-step.
    TweenSystem& tweens = TweenSystem::Of(engine());
    tweens.MoveAxis(*node(), 0, tempDodge.x, kDodgeSeconds);
    tweens.MoveAxis(*node(), 2, tempDodge.z, kDodgeSeconds);
    if (NavMeshAgent* a = agent.get()) {
        a->SetDestination(tempDodge);
        a->updateRotation = false;
    }

    const Handle<EnemyGroundedMovement> self(this);
    const auto hop = [self](float height) {
        if (EnemyGroundedMovement* m = self.get()) m->SetHopHeight(height);
    };
    tweens.Value(node(), 0.0f, kHopHeight, kHopHalfSeconds, hop)
        .SetEase(tweenType)
        .OnComplete([self, hop] {
            EnemyGroundedMovement* m = self.get();
            if (!m) return;
            TweenSystem::Of(m->engine())
                .Value(m->node(), kHopHeight, 0.0f, kHopHalfSeconds, hop)
                .OnComplete([self] {
                    if (EnemyGroundedMovement* done = self.get()) done->EndSideStep();
                });
        });
}

void EnemyGroundedMovement::SetHopHeight(float height) {
    NavMeshAgent* a = agent.get();
    if (!a) return;
    // The agent writes the offset into the node only at its next step; moving the node by the
    // same amount now keeps the model on the hop's path in every frame, and the agent (which
    // reads the surface point as node height minus offset) sees no teleport.
    const float rise = height - a->baseOffset;
    a->baseOffset = height;
    node()->SetPosition(node()->position() + Vec3(0.0f, rise, 0.0f));
}

void EnemyGroundedMovement::EndSideStep() {
    // A side-step outlived by its enemy leaves everything as it was: the enemy is gone.
    EnemyBrainBase* brain = enemyBrainBase.get();
    if (!brain || !brain->IsAlive()) return;
    brain->performingSpecialAnim = false;
    if (Collider* c = col.get()) c->SetTrigger(false);
    if (NavMeshAgent* a = agent.get()) a->updateRotation = true;
    brain->ChangeState(EnemyState::Move);
}

// --- the eagle -----------------------------------------------------------------------------

void EnemyGroundedMovement::Lifted(Node* eagle) {
    StopAllRoutines();
    TweenSystem::Of(engine()).Kill(node());
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->ChangeState(EnemyState::Special);
    Node* grab = eagleGrabPoint.get();
    if (!grab || !eagle) return;
    grab->SetParent(nullptr);
    node()->SetParent(grab);
    grab->SetParent(eagle);
    grab->SetLocalPosition(Vec3(0.0f));
}

void EnemyGroundedMovement::Dropped(Vec3 dir) {
    const EnemyBrainBase* brain = enemyBrainBase.get();
    if (Rigidbody* body = brain ? brain->rb.get() : nullptr) body->SetKinematic(false);
    if (ReleaseWithImpulse(dir)) StartRoutine(GetDestroyed());
}

Routine EnemyGroundedMovement::GetDestroyed() {
    return ShrinkAndSwitchOff(kShrinkDelay, kShrinkSeconds);
}

}  // namespace gf
