// The one brain of every enemy: its state, health and damage intake, the reactions to a push and
// to a black hole, and the removal steps that pay experience, report the kill and start the
// death fade. It neither moves nor animates the enemy: the movement and animation components
// listen to OnStateChange, and the kind subclass decides each frame when to chase or attack.
//
// Every state change goes through ChangeState, which guards the terminal states and holds the
// enemy still (Idle) while the hero is dead or fights in another area.
#pragma once

#include <vector>

#include "framework/enemy_attack_type.h"
#include "framework/enemy_state.h"
#include "framework/hero_view.h"
#include "framework/i_enemy_team_damagable.h"
#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class EnemyData;
class EnemyDamageCollider;
class EnemyHealthVisuals;
class Rigidbody;

class EnemyBrainBase : public Component, public IEnemyTeamDamagable {
    GF_TYPE(EnemyBrainBase)

public:
    static void Describe(TypeBuilder<EnemyBrainBase>& t);

    /// Raised with the delivered state before `enemyState` is written: listeners still read the
    /// previous state (the side-step relies on it).
    Event<EnemyState> OnStateChange;
    /// Raised for every enemy taken out of play, with the experience it pays, its chance of
    /// dropping an ingot and itself: the level's bookkeeping above listens.
    static Event<int32_t, float, EnemyBrainBase*>& RemovedFromPlay();

    HeroRef playerBrain;
    EnemyData* enemyData = nullptr;
    Handle<Rigidbody> rb;
    Handle<EnemyHealthVisuals> healthVisuals;
    std::vector<Handle<EnemyDamageCollider>> damageColliders;
    /// Belongs to the fight the hero is in; set by the fight area and when the hero is trapped
    /// while this enemy is already active. Never cleared here.
    bool trappedWithPlayer = false;
    /// Busy with a dodge, a push or its removal; written by the movement and the animation.
    bool performingSpecialAnim = false;
    EnemyState enemyState = EnemyState::Idle;
    EnemyAttackType attackType = EnemyAttackType::MiniSimple;
    Vec3 lastPushDirection{0.0f};

    Node* GetTransform() const override { return node(); }
    void TakeDamage(float damage) override;

    void ChangeState(EnemyState state);
    /// Ground distance (x and z) to the hero; remembers both points.
    float DistanceToPlayer();
    void DamagePlayer();
    /// The body leaves kinematic control and takes the impulse hitDir × hitForce.
    void PhysicalThrow(Vec3 hitDir, float hitForce);
    void SuckIntoBlackHole(Vec3 blackHoleCenter);
    bool IsAlive() const;
    /// The hero fights in an area this enemy does not belong to: it neither acts, nor takes
    /// hits, nor counts as a target.
    bool OutsideThePlayersFight() const;
    /// For enemies placed right beside the hero: they notice it from three times as far, and
    /// strike from the shield's reach if the shield is already up.
    void ForceAttackPlayer();
    /// `pushDirection` is a unit vector; the damage lands 0.1 s later.
    void GetPushedAway(Vec3 pushDirection, float damage);

    float health() const { return health_; }
    float detectionRadius() const { return detectionRadius_; }
    float distanceToHit() const { return distanceToHit_; }
    /// The hero is dead: every request is delivered as Idle.
    bool stopped() const { return stopped_; }
    /// The removal steps have run; the enemy stays removed whatever a hold delivered.
    bool removed() const { return removed_; }

    void OnCreated() override;
    void OnFirstEnabled() override;

    static constexpr float kDamageDelay = 0.1f;
    static constexpr float kXpDotHeight = 1.5f;
    static constexpr int kXpDotCount = 3;
    static constexpr float kShieldReach = 2.0f;

protected:
    /// First-enabled set-up; kind subclasses call it first, then subscribe their own handlers.
    virtual void Start();
    /// Idle → Move once the hero is inside the detection radius; every kind's first decision.
    void CheckMovementActivationCondition();
    /// +kShieldReach on the attack distance while the hero's shield is up, taken back when it
    /// drops; applied once however often either is reported.
    void ApplyShieldReach(bool shieldUp);

    float detectionRadius_ = 0.0f;
    float distanceToHit_ = 0.0f;

private:
    void StopOnPlayerDeath();
    void StartOnPlayerRevived();
    void OnPlayerTrapped(bool trapped);
    void RunRemovalSteps(EnemyState state);
    bool Held() const;
    Routine TakeDamageWithDelay(float damage);
    Routine BlackHolePull(Vec3 center);

    float health_ = 0.0f;
    Vec2 target_{0.0f};
    Vec2 position_{0.0f};
    bool stopped_ = false;
    bool removed_ = false;
    bool shieldReachApplied_ = false;
};

}  // namespace gf
