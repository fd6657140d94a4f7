/*
 * Drives a tank's animation and lands its two attacks. For grab tanks the choice is made when a
 * chase starts and kept in a flag, which the next attack reads to pick its trigger. The clip's
 * events then call back here to apply the hit and finally to return the brain to Idle. Both
 * attacks share one hit buffer, refilled at the start of each blow.
 */
#include "enemies/tank_enemy_animator.h"

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/effect_cues.h"
#include "framework/hero_view.h"
#include "framework/i_damage_wisp.h"
#include "framework/i_hit_absorbing_shield.h"
#include "framework/i_player_team_damagable.h"
#include "platform/animation/animator.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

namespace {
constexpr uint32_t kDie = AnimHash("Die");
constexpr uint32_t kRun = AnimHash("Fly");
constexpr uint32_t kShockwave = AnimHash("Shockwave Attack");
constexpr uint32_t kGrab = AnimHash("Left Punch Attack");
}  // namespace

void TankEnemyAnimator::Describe(TypeBuilder<TankEnemyAnimator>& t) {
    t.Inherit<EnemyAnimatorBase>()
        .Field("damagePoint", &TankEnemyAnimator::damagePoint)
        .Field("grabPoint", &TankEnemyAnimator::grabPoint)
        .Field("stunStartVfx", &TankEnemyAnimator::stunStartVfx)
        .State("nextAttackIsStun", &TankEnemyAnimator::nextAttackIsStun)
        .Op("MeleeHitToTheEnemy", &TankEnemyAnimator::MeleeHitToTheEnemy)
        .Op("GrabTheEnemy", &TankEnemyAnimator::GrabTheEnemy);
}
GF_REGISTER(TankEnemyAnimator)

bool TankEnemyAnimator::IsGrabTank() const {
    const EnemyBrainBase* brain = enemyBrainBase.get();
    return brain && brain->attackType == EnemyAttackType::TankGrab;
}

// For a grab tank, a draw above kStunChance makes the next attack a grab: 0.7 does, 0.3 does not.
// Other tanks skip the draw, so their flag stays false.
void TankEnemyAnimator::ChangeAnimationOnMove() {
    if (IsGrabTank()) {
        // A tell already showing keeps showing after a low draw; only the attack's end stops it.
        nextAttackIsStun = random().Value() > kStunChance;
        if (nextAttackIsStun)
            if (ParticleSystem* tell = stunStartVfx.get()) tell->Play();
    }
    if (Animator* a = anim.get()) a->SetBool(kRun, true);
}

void TankEnemyAnimator::ChangeAnimationOnAttack() {
    Animator* a = anim.get();
    if (!IsGrabTank() || !nextAttackIsStun) {
        if (a) {
            a->SetBool(kRun, false);
            a->SetTrigger(kShockwave);
        }
        return;
    }
    if (a) {
        a->SetBool(kRun, false);
        a->SetTrigger(kGrab);
    }
    // Cleared once used, so another grab needs a new draw at the start of a chase.
    nextAttackIsStun = false;
}

void TankEnemyAnimator::ChangeAnimationOnDead() {
    Animator* a = anim.get();
    if (!a) return;
    // Switched on first, so that an animator disabled earlier can still play the death.
    a->SetEnabled(true);
    a->SetBool(kRun, false);
    a->SetTrigger(kDie);
}

void TankEnemyAnimator::MeleeHitToTheEnemy() {
    EnemyBrainBase* brain = enemyBrainBase.get();
    const Node* point = damagePoint.get();
    if (!brain || !brain->enemyData || !point) return;
    hits_.Fill(engine(), point->position(), brain->enemyData->damageRadius);
    hits_.Strike(*brain);
}

void TankEnemyAnimator::GrabTheEnemy() {
    EnemyBrainBase* brain = enemyBrainBase.get();
    const Node* point = grabPoint.get();
    if (!brain || !brain->enemyData || !point) return;
    hits_.Fill(engine(), point->position(), brain->enemyData->damageRadius);
    // Raised before the catch is examined, so the effect also shows when the grab is absorbed or
    // misses.
    cues::StunHit().Raise(point->position());

    // Looked for before the loop, so a shield anywhere in the catch saves allies as well as the
    // hero, whatever the order of the entries.
    if (IHitAbsorbingShield* shield = hits_.FindShield()) {
        shield->TakeDamageOnShield();
        return;
    }
    const float damage = brain->enemyData->damagePower;
    BlowVictims victims;
    for (Collider* c : hits_.entries()) {
        if (!c) continue;
        if (IPlayerTeamDamagable* ally = EnemyHitBuffer::AllyOf(*c)) {
            // An ally with several colliders can be caught more than once; only the first one
            // hurts it.
            if (victims.FirstHit(ally)) ally->TakeDamage(damage);
            continue;
        }
        // The first catch that is not an ally ends the grab; the clip's end brings the tank back.
        if (IDamageWisp* wisp = EnemyHitBuffer::WispOf(*c)) {
            wisp->DestroyWisp();
        } else if (HeroView* player = brain->playerBrain.get()) {
            // The grab ends even when the hero cannot be stunned. The tank's own position is
            // passed, not the grab point's.
            if (!player->IsStunned() && !player->IsCastingSpecial())
                player->StunPlayer(node()->position());
        }
        return;
    }
    // Only allies (or nothing) caught: nobody to hold, so the tank lets go at once.
    BackToDefaultBehaviour();
}

// The attack flag plays no part here: the tell is stopped after a shockwave too, since one from an
// earlier draw may still be showing.
void TankEnemyAnimator::BackToDefaultBehaviour() {
    if (IsGrabTank())
        if (ParticleSystem* tell = stunStartVfx.get()) tell->Stop();
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->ChangeState(EnemyState::Idle);
}

}  // namespace gf
