/*
 * Turns each state the brain delivers into a pose for the enemy's Animator. The Animator and brain
 * are looked up at creation, and the subscription follows at first enabling. From then on every
 * delivered state runs ChangeAnimation, which sets the playback speed first, then usually the
 * brain's busy flag, then calls the kind's hook.
 */
#include "enemies/enemy_animator_base.h"

#include "enemies/enemy_brain_base.h"
#include "platform/animation/animator.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void EnemyAnimatorBase::Describe(TypeBuilder<EnemyAnimatorBase>& t) {
    t.State("anim", &EnemyAnimatorBase::anim)
        .State("enemyBrainBase", &EnemyAnimatorBase::enemyBrainBase)
        .Op("ChangeAnimation", &EnemyAnimatorBase::ChangeAnimation)
        .Op("BackToDefaultBehaviour", &EnemyAnimatorBase::BackToDefaultBehaviour);
}
GF_REGISTER(EnemyAnimatorBase)

void EnemyAnimatorBase::OnCreated() {
    enemyBrainBase = node()->GetComponent<EnemyBrainBase>();
    // Inactive children are searched too, so an Animator on a model that is switched off is still
    // found.
    anim = node()->GetComponentInChildren<Animator>(/*includeInactive=*/true);
}

void EnemyAnimatorBase::OnFirstEnabled() {
    if (EnemyBrainBase* brain = enemyBrainBase.get())
        brain->OnStateChange.AddListener(this, [this](EnemyState s) { ChangeAnimation(s); });
}

void EnemyAnimatorBase::SetPlaybackSpeed(float speed) {
    Animator* a = anim.get();
    if (a && a->speed != speed) a->speed = speed;
}

void EnemyAnimatorBase::SetSpecialAnim(bool on) {
    if (EnemyBrainBase* brain = enemyBrainBase.get()) brain->performingSpecialAnim = on;
}

void EnemyAnimatorBase::ChangeAnimation(EnemyState state) {
    // Each state other than Pushed restores speed 1, which is what thaws the pose after a push. It
    // has to come before the switch, because Dead sets the speed back to 0 there.
    SetPlaybackSpeed(state == EnemyState::Pushed ? 0.0f : 1.0f);
    switch (state) {
        case EnemyState::Idle:
            SetSpecialAnim(false);
            ChangeAnimationOnIdle();
            break;
        case EnemyState::Move:
            SetSpecialAnim(false);
            ChangeAnimationOnMove();
            break;
        case EnemyState::Attack:
            SetSpecialAnim(false);
            ChangeAnimationOnAttack();
            break;
        case EnemyState::Dead:
            // The death fade carries the death; the pose holds where the blow caught it.
            SetSpecialAnim(true);
            SetPlaybackSpeed(0.0f);
            break;
        case EnemyState::Dodge:
            // The side-step's flag belongs to the movement.
            ChangeAnimationOnDodge();
            break;
        case EnemyState::TripeAttack:
            SetSpecialAnim(false);
            ChangeAnimationOnTripleAttack();
            break;
        case EnemyState::Special:
            // The brain refuses further states after Special, so no later call here clears this
            // flag.
            SetSpecialAnim(true);
            ChangeAnimationOnBlackHole();
            break;
        case EnemyState::Pushed:
            // The flag stays set until Idle, Move, Attack or TripeAttack arrives and clears it.
            SetSpecialAnim(true);  // frozen above
            break;
    }
}

}  // namespace gf
