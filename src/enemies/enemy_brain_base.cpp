#include "enemies/enemy_brain_base.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_damage_collider.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_health_visuals.h"
#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "framework/hero_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "progression/xp_progress.h"

namespace gf {

void EnemyBrainBase::Describe(TypeBuilder<EnemyBrainBase>& t) {
    t.Field("enemyData", &EnemyBrainBase::enemyData)
        .Field("attackType", &EnemyBrainBase::attackType)
        .Field("trappedWithPlayer", &EnemyBrainBase::trappedWithPlayer)
        .State("enemyState", &EnemyBrainBase::enemyState)
        .State("performingSpecialAnim", &EnemyBrainBase::performingSpecialAnim)
        .State("lastPushDirection", &EnemyBrainBase::lastPushDirection)
        .State("health", &EnemyBrainBase::health_)
        .State("detectionRadius", &EnemyBrainBase::detectionRadius_)
        .State("distanceToHit", &EnemyBrainBase::distanceToHit_)
        .State("stopped", &EnemyBrainBase::stopped_)
        .State("removed", &EnemyBrainBase::removed_)
        .Signal("OnStateChange", &EnemyBrainBase::OnStateChange)
        .Op("ChangeState", &EnemyBrainBase::ChangeState)
        .Op("TakeDamage", &EnemyBrainBase::TakeDamage)
        .Op("DistanceToPlayer", &EnemyBrainBase::DistanceToPlayer)
        .Op("DamagePlayer", &EnemyBrainBase::DamagePlayer)
        .Op("PhysicalThrow", &EnemyBrainBase::PhysicalThrow)
        .Op("SuckIntoBlackHole", &EnemyBrainBase::SuckIntoBlackHole)
        .Op("IsAlive", &EnemyBrainBase::IsAlive)
        .Op("ForceAttackPlayer", &EnemyBrainBase::ForceAttackPlayer)
        .Op("GetPushedAway", &EnemyBrainBase::GetPushedAway);
}
GF_REGISTER(EnemyBrainBase)

void EnemyBrainBase::OnCreated() {
    // A whole number of degrees, so that a wave never starts out facing one way.
    Vec3 euler = ToEulerDegrees(node()->rotation());
    euler.y = static_cast<float>(random().Range(-360, 360));
    node()->SetRotation(EulerDegrees(euler));
    // Every collider of the body becomes something the hero's blows can find. Done when the
    // enemy is made (a wave makes its enemies at level start), not when it enters the fight, so
    // a spawn takes no memory; the parts below the root are not set up yet at this point, so
    // they are asked for whether or not they are on.
    std::vector<Collider*> colliders;
    node()->GetComponentsInChildren(colliders, /*includeInactive=*/true);
    for (Collider* col : colliders)
        if (!col->node()->GetComponent<EnemyDamageCollider>())
            col->node()->AddComponent<EnemyDamageCollider>();
    std::vector<EnemyDamageCollider*> markers;
    node()->GetComponentsInChildren(markers, /*includeInactive=*/true);
    damageColliders.assign(markers.begin(), markers.end());
    OnStateChange.Reserve(4);  // its animator and its movement join it when it enters the fight
}

Event<int32_t, float, EnemyBrainBase*>& EnemyBrainBase::RemovedFromPlay() {
    static Event<int32_t, float, EnemyBrainBase*> removed;
    return removed;
}

void EnemyBrainBase::OnFirstEnabled() {
    Start();
}

void EnemyBrainBase::Start() {
    rb = node()->GetComponent<Rigidbody>();
    playerBrain = HeroView::Existing();
    if (enemyData) {
        health_ = enemyData->health;
        detectionRadius_ = enemyData->playerDetectionRadius;
        distanceToHit_ = enemyData->agentStoppingDistance;
    }

    healthVisuals = node()->GetComponent<EnemyHealthVisuals>();
    if (EnemyHealthVisuals* visuals = healthVisuals.get())
        EnemyHealthVisuals::CanvasFacingAsked().Raise(*visuals);

    for (const Handle<EnemyDamageCollider>& m : damageColliders) {
        EnemyDamageCollider* marker = m.get();
        if (!marker) continue;
        marker->enemyBrain = this;
        marker->SetDamagable(this);
    }

    if (GameEvents* events = GameEvents::Existing()) {
        events->OnPlayerLost.AddListener(this, [this] { StopOnPlayerDeath(); });
        events->OnPlayerRevived.AddListener(this, [this] { StartOnPlayerRevived(); });
    }
    if (HeroView* player = playerBrain.get())
        player->OnTrappedInArea().AddListener(this, [this](bool t) { OnPlayerTrapped(t); });
}

bool EnemyBrainBase::OutsideThePlayersFight() const {
    const HeroView* player = playerBrain.get();
    return player && player->IsTrappedInCircleArea() && !trappedWithPlayer;
}

bool EnemyBrainBase::Held() const {
    return stopped_ || OutsideThePlayersFight();
}

void EnemyBrainBase::CheckMovementActivationCondition() {
    if (DistanceToPlayer() < detectionRadius_) ChangeState(EnemyState::Move);
}

void EnemyBrainBase::ChangeState(EnemyState state) {
    if (!node()->activeInHierarchy()) return;
    if (enemyState == EnemyState::Dead || enemyState == EnemyState::Special || removed_) return;

    const bool terminal = state == EnemyState::Dead || state == EnemyState::Special;
    if (terminal) RunRemovalSteps(state);

    // A removed enemy stays removed even while held: storing Idle would let a second fatal
    // hit pay its experience again.
    const EnemyState delivered = !terminal && Held() ? EnemyState::Idle : state;
    OnStateChange.Raise(delivered);
    enemyState = delivered;
}

void EnemyBrainBase::RunRemovalSteps(EnemyState state) {
    removed_ = true;
    EnemyHealthVisuals* visuals = healthVisuals.get();
    if (visuals) visuals->DisableHealthBar();
    for (const Handle<EnemyDamageCollider>& marker : damageColliders)
        if (EnemyDamageCollider* m = marker.get()) m->DisableCollider();

    const int32_t xp = enemyData ? enemyData->xp : 0;
    if (XpProgress* bar = XpProgress::Existing())
        bar->PlayXpGainedDots(node()->position() + Vec3(0.0f, kXpDotHeight, 0.0f), kXpDotCount,
                              static_cast<float>(xp / kXpDotCount));
    RemovedFromPlay().Raise(xp, enemyData ? enemyData->ingotDropChange : 0.0f, this);

    if (state != EnemyState::Dead) return;
    cues::EnemyDeathSound().Raise();
    if (visuals) visuals->Explode(enemyData ? enemyData->size : 1);
}

void EnemyBrainBase::TakeDamage(float damage) {
    // An enemy switched on this frame is hittable (its colliders carry their markers from its
    // making) before its first step has read its health and found its visuals: a blow then
    // would leave it dead with no death fade, switched on for ever, and its area never open.
    if (!isSetUp()) return;
    if (OutsideThePlayersFight()) return;
    health_ -= damage;
    if (EnemyHealthVisuals* visuals = healthVisuals.get())
        visuals->OnDamageTaken(enemyData ? enemyData->health : 0.0f, health_);
    if (health_ <= 0.0f) ChangeState(EnemyState::Dead);
}

float EnemyBrainBase::DistanceToPlayer() {
    const HeroView* player = playerBrain.get();
    if (!player) return INFINITY;
    const Vec3 p = player->GetPlayerPosition(0.0f);
    const Vec3 e = node()->position();
    target_ = Vec2(p.x, p.z);
    position_ = Vec2(e.x, e.z);
    return glm::length(target_ - position_);
}

void EnemyBrainBase::DamagePlayer() {
    HeroView* player = playerBrain.get();
    if (!player || !enemyData) return;
    player->TakeDamage(enemyData->damagePower,
                       node()->position() - player->GetPlayerPosition(0.0f));
}

void EnemyBrainBase::PhysicalThrow(Vec3 hitDir, float hitForce) {
    Rigidbody* body = rb.get();
    if (!body) return;
    // Switched at once: a body still kinematic would drop the impulse.
    body->SetKinematic(false);
    body->AddForce(hitDir * hitForce, ForceMode::Impulse);
}

bool EnemyBrainBase::IsAlive() const {
    return enemyState != EnemyState::Dead && enemyState != EnemyState::Special;
}

void EnemyBrainBase::ForceAttackPlayer() {
    detectionRadius_ *= 3.0f;
    const HeroView* player = playerBrain.get();
    if (player && player->IsShieldActive()) ApplyShieldReach(true);
}

void EnemyBrainBase::ApplyShieldReach(bool shieldUp) {
    // Once while the shield is up, whoever reports it: the shield's own event or a forced attack.
    if (shieldUp == shieldReachApplied_) return;
    shieldReachApplied_ = shieldUp;
    distanceToHit_ += shieldUp ? kShieldReach : -kShieldReach;
}

void EnemyBrainBase::GetPushedAway(Vec3 pushDirection, float damage) {
    if (!node()->activeInHierarchy()) return;
    lastPushDirection = pushDirection;
    ChangeState(EnemyState::Pushed);
    StartRoutine(TakeDamageWithDelay(damage));
}

Routine EnemyBrainBase::TakeDamageWithDelay(float damage) {
    co_await WaitSeconds{kDamageDelay};
    TakeDamage(damage);
}

void EnemyBrainBase::SuckIntoBlackHole(Vec3 blackHoleCenter) {
    if (!IsAlive() || !node()->activeInHierarchy()) return;
    ChangeState(EnemyState::Special);
    StartRoutine(BlackHolePull(blackHoleCenter));
}

Routine EnemyBrainBase::BlackHolePull(Vec3 center) {
    Node* self = node();
    const Vec3 startScale = self->localScale();
    float t = 0.0f;
    while (t <= 1.0f) {
        const float dt = time().deltaTime;
        // Swirl about the vertical axis through the centre while closing in.
        const Quat spin = glm::angleAxis(glm::radians(60.0f * dt), Vec3(0, 1, 0));
        Vec3 p = center + spin * (self->position() - center);
        const Vec3 toCenter = center - p;
        const float step = 10.0f * dt;
        const float dist = glm::length(toCenter);
        p = dist <= step ? center : p + toCenter / dist * step;
        self->SetPositionAndRotation(p, spin * self->rotation());
        self->SetLocalScale(glm::mix(startScale, Vec3(0.0f), std::clamp(t, 0.0f, 1.0f)));
        t += 1.5f * dt;
        co_await NextFrame{};
    }
    self->SetActive(false);
}

void EnemyBrainBase::StopOnPlayerDeath() {
    ChangeState(EnemyState::Idle);
    stopped_ = true;
}

void EnemyBrainBase::StartOnPlayerRevived() {
    stopped_ = false;
}

void EnemyBrainBase::OnPlayerTrapped(bool trapped) {
    if (!trapped) return;
    if (enemyState != EnemyState::Idle && IsAlive()) trappedWithPlayer = true;
}

}  // namespace gf
