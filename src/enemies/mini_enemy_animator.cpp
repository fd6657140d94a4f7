/*
 * Plays the mini enemy's clips directly by state name, with no animator parameters, and lands its
 * blow. The base class's hooks start the clips; while the attack plays, its events call back here,
 * first for the hit and then to free the brain from the attack. Missing handles turn a call into a
 * no-op.
 */
#include "enemies/mini_enemy_animator.h"

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "platform/animation/animator.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

namespace {
constexpr const char* kIdle = "IdleNormal";
constexpr const char* kRun = "RunFWD";
constexpr const char* kAttack = "Attack01";
constexpr const char* kDie = "Die";
}  // namespace

void MiniEnemyAnimator::Describe(TypeBuilder<MiniEnemyAnimator>& t) {
    t.Inherit<EnemyAnimatorBase>()
        .Field("damagePoint", &MiniEnemyAnimator::damagePoint)
        .Op("MeleeHitToTheEnemy", &MiniEnemyAnimator::MeleeHitToTheEnemy);
}
GF_REGISTER(MiniEnemyAnimator)

void MiniEnemyAnimator::ChangeAnimationOnIdle() {
    if (Animator* a = anim.get()) a->Play(kIdle);
}

void MiniEnemyAnimator::ChangeAnimationOnMove() {
    if (Animator* a = anim.get()) a->Play(kRun);
}

void MiniEnemyAnimator::ChangeAnimationOnAttack() {
    if (Animator* a = anim.get()) a->Play(kAttack);
}

void MiniEnemyAnimator::ChangeAnimationOnDead() {
    if (Animator* a = anim.get()) a->Play(kDie);
}

void MiniEnemyAnimator::ChangeAnimationOnBlackHole() {
    if (Animator* a = anim.get()) a->Play(kIdle);
}

// Fill gathers what lies within damageRadius of the damage point, and Strike then works on that
// catch for this brain, so the order matters.
void MiniEnemyAnimator::MeleeHitToTheEnemy() {
    EnemyBrainBase* brain = enemyBrainBase.get();
    const Node* point = damagePoint.get();
    if (!brain || !brain->enemyData || !point) return;
    hits_.Fill(engine(), point->position(), brain->enemyData->damageRadius);
    hits_.Strike(*brain);
}

// Idle makes the brain check again whether to chase, instead of resuming the chase unasked.
void MiniEnemyAnimator::BackToDefaultBehaviour() {
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->ChangeState(EnemyState::Idle);
}

}  // namespace gf
