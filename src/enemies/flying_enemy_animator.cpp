/*
 * Turns the enemy's state changes into input for its animator: flying is a bool that stays set, a
 * bite drops that bool and fires a trigger, and death jumps to its state by name. Control comes
 * back through the end-of-attack method, which changes the brain's state. Animator and brain are
 * looked up through handles at each call, and a call that finds none does nothing.
 */
#include "enemies/flying_enemy_animator.h"

#include "enemies/enemy_brain_base.h"
#include "platform/animation/animator.h"
#include "platform/reflect/type_builder.h"

namespace gf {

namespace {
constexpr uint32_t kFly = AnimHash("Fly");
constexpr uint32_t kBite = AnimHash("Bite Attack");
constexpr const char* kDie = "Die";
}  // namespace

void FlyingEnemyAnimator::Describe(TypeBuilder<FlyingEnemyAnimator>& t) {
    t.Inherit<EnemyAnimatorBase>()
        .Field("damagePoint", &FlyingEnemyAnimator::damagePoint)
        .Op("RangeHitToTheEnemy", &FlyingEnemyAnimator::RangeHitToTheEnemy);
}
GF_REGISTER(FlyingEnemyAnimator)

void FlyingEnemyAnimator::ChangeAnimationOnIdle() {
    if (Animator* a = anim.get()) a->SetBool(kFly, false);
}

void FlyingEnemyAnimator::ChangeAnimationOnMove() {
    if (Animator* a = anim.get()) a->SetBool(kFly, true);
}

void FlyingEnemyAnimator::ChangeAnimationOnAttack() {
    if (Animator* a = anim.get()) {
        a->SetBool(kFly, false);
        a->SetTrigger(kBite);
    }
}

void FlyingEnemyAnimator::ChangeAnimationOnTripleAttack() {
    ChangeAnimationOnAttack();
}

void FlyingEnemyAnimator::ChangeAnimationOnDead() {
    if (Animator* a = anim.get()) {
        a->SetBool(kFly, false);
        a->Play(kDie);
    }
}

void FlyingEnemyAnimator::ChangeAnimationOnBlackHole() {
    ChangeAnimationOnIdle();
}

// Goes to Move, not Idle, so the brain's next decision is the range check again.
void FlyingEnemyAnimator::BackToDefaultBehaviour() {
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->ChangeState(EnemyState::Move);
}

}  // namespace gf
