// The animation driver beside every enemy brain: it listens to the brain's state changes and
// turns each into calls on the enemy's Animator (play a state, set a bool, fire a trigger, the
// playback speed), and keeps the brain's `performingSpecialAnim` flag. The kinds fill in the
// per-state hooks; the attack clips call back into them by name (MeleeHitToTheEnemy,
// GrabTheEnemy, RangeHitToTheEnemy, BackToDefaultBehaviour).
//
// A pushed or dying enemy freezes its pose (speed 0) rather than playing anything: the
// knock-back and the death fade carry the motion.
#pragma once

#include "framework/enemy_state.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Animator;
class EnemyBrainBase;

class EnemyAnimatorBase : public Component {
    GF_TYPE(EnemyAnimatorBase)

public:
    static void Describe(TypeBuilder<EnemyAnimatorBase>& t);

    /// The first Animator in the enemy's hierarchy (this node first), taken when created.
    Handle<Animator> anim;
    /// The brain on this node, taken when created.
    Handle<EnemyBrainBase> enemyBrainBase;

    /// The brain's state callback: runs before the brain stores `state`.
    void ChangeAnimation(EnemyState state);
    /// The last event of every attack clip: the kind's way back out of the attack.
    virtual void BackToDefaultBehaviour() = 0;

    void OnCreated() override;
    void OnFirstEnabled() override;

protected:
    virtual void ChangeAnimationOnIdle() = 0;
    virtual void ChangeAnimationOnMove() = 0;
    virtual void ChangeAnimationOnAttack() = 0;
    /// The kind's death animation. The brain's Dead freezes the pose instead; this is kept for
    /// a death that should play out.
    virtual void ChangeAnimationOnDead() = 0;
    virtual void ChangeAnimationOnDodge() {}
    virtual void ChangeAnimationOnTripleAttack() {}
    virtual void ChangeAnimationOnBlackHole() = 0;

    /// Writes the Animator's speed only when it differs.
    void SetPlaybackSpeed(float speed);
    void SetSpecialAnim(bool on);
};

}  // namespace gf
