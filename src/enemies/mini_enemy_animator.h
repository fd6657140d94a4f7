// The mini enemies' driver: plays its four states by name and strikes at the blow of
// "Attack01". Controller contract (content/anim/enemies/mini.json): states "IdleNormal",
// "RunFWD", "Attack01" (events MeleeHitToTheEnemy at the blow, BackToDefaultBehaviour at its
// end) and "Die".
#pragma once

#include "enemies/enemy_animator_base.h"
#include "enemies/enemy_hit_buffer.h"

namespace gf {

template <class T>
class TypeBuilder;

class MiniEnemyAnimator final : public EnemyAnimatorBase {
    GF_TYPE(MiniEnemyAnimator)

public:
    static void Describe(TypeBuilder<MiniEnemyAnimator>& t);

    /// Centre of the blow's sphere (radius: the enemy data's damageRadius).
    Handle<Node> damagePoint;

    /// Clip event at the blow of "Attack01".
    void MeleeHitToTheEnemy();
    /// Clip event at the end of "Attack01": back to Idle.
    void BackToDefaultBehaviour() override;

    const EnemyHitBuffer& hitBuffer() const { return hits_; }

protected:
    void ChangeAnimationOnIdle() override;
    void ChangeAnimationOnMove() override;
    void ChangeAnimationOnAttack() override;
    void ChangeAnimationOnDead() override;
    void ChangeAnimationOnBlackHole() override;

private:
    EnemyHitBuffer hits_;
};

}  // namespace gf
