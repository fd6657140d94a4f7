/*
 * Turns the fire point towards the hero and emits the flying enemy's bullets, and on a separate
 * call returns its brain to the Move state. Both operations act on the brain that OnCreated looks
 * up and do nothing without one. The brain's current state decides which emitters fire.
 */
#include "enemies/animator_event.h"

#include "enemies/flying_enemy_animator.h"
#include "enemies/flying_enemy_brain.h"
#include "framework/hero_view.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void AnimatorEvent::Describe(TypeBuilder<AnimatorEvent>& t) {
    t.Field("fireBulletPS", &AnimatorEvent::fireBulletPS)
        .Field("tripeBulletsPS", &AnimatorEvent::tripeBulletsPS)
        .State("flyingEnemyAnimator", &AnimatorEvent::flyingEnemyAnimator)
        .State("flyingEnemyBrain", &AnimatorEvent::flyingEnemyBrain)
        .State("firePoint", &AnimatorEvent::firePoint)
        .Op("RangeHitToTheEnemy", &AnimatorEvent::RangeHitToTheEnemy)
        .Op("BackToDefaultBehaviour", &AnimatorEvent::BackToDefaultBehaviour);
}
GF_REGISTER(AnimatorEvent)

void AnimatorEvent::OnCreated() {
    flyingEnemyAnimator = node()->GetComponentInParent<FlyingEnemyAnimator>();
    flyingEnemyBrain = node()->GetComponentInParent<FlyingEnemyBrain>();
    // The fire point is the parent of the single-shot emitter's node, so turning it turns that
    // emitter too. Without the emitter it stays unset and RangeHitToTheEnemy skips the aiming.
    if (const ParticleSystem* single = fireBulletPS.get()) firePoint = single->node()->parent();
}

void AnimatorEvent::RangeHitToTheEnemy() {
    FlyingEnemyBrain* brain = flyingEnemyBrain.get();
    if (!brain) return;
    Node* point = firePoint.get();
    const HeroView* player = brain->playerBrain.get();
    if (point && player) {
        const Vec3 aim = player->GetPlayerPosition(0.0f) + Vec3(0.0f, kAimHeight, 0.0f);
        // Right on the aim point there is no direction: the fire point keeps its heading.
        const Vec3 dir = NormalizedOrZero(aim - point->position());
        if (dir != Vec3(0.0f)) point->SetRotation(LookRotation(dir));
    }
    // If the brain is in neither of these states when this is called, nothing is emitted. In
    // TripeAttack each live emitter gives one particle, so three yield three.
    if (brain->enemyState == EnemyState::TripeAttack) {
        for (const Handle<ParticleSystem>& emitter : tripeBulletsPS)
            if (ParticleSystem* ps = emitter.get()) ps->Emit(1);
    } else if (brain->enemyState == EnemyState::Attack) {
        if (ParticleSystem* ps = fireBulletPS.get()) ps->Emit(1);
    }
}

void AnimatorEvent::BackToDefaultBehaviour() {
    if (FlyingEnemyBrain* brain = flyingEnemyBrain.get()) brain->ChangeState(EnemyState::Move);
}

}  // namespace gf
