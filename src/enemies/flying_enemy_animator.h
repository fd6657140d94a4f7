// The flying enemies' driver: a fly-forward bool and one bite trigger that serves both the
// single shot and the triple volley. The bite clip plays on the animated child "Model", whose
// AnimatorEvent fires the shots; this driver's own RangeHitToTheEnemy does nothing.
//
// Controller contract (content/anim/enemies/flying.json): bool "Fly", trigger "Bite Attack",
// state "Die"; the bite clip calls RangeHitToTheEnemy at the shot and BackToDefaultBehaviour
// at its end.
#pragma once

#include "enemies/enemy_animator_base.h"

namespace gf {

template <class T>
class TypeBuilder;

class FlyingEnemyAnimator final : public EnemyAnimatorBase {
    GF_TYPE(FlyingEnemyAnimator)

public:
    static void Describe(TypeBuilder<FlyingEnemyAnimator>& t);

    /// The bite's point on the model, authored with the kind; the shots themselves leave from
    /// the emitters of AnimatorEvent.
    Handle<Node> damagePoint;

    /// The shots leave from AnimatorEvent on the animated child; nothing here.
    void RangeHitToTheEnemy() {}
    /// Back to the chase after a shot.
    void BackToDefaultBehaviour() override;

protected:
    void ChangeAnimationOnIdle() override;
    void ChangeAnimationOnMove() override;
    void ChangeAnimationOnAttack() override;
    void ChangeAnimationOnDead() override;
    void ChangeAnimationOnTripleAttack() override;
    void ChangeAnimationOnBlackHole() override;
};

}  // namespace gf
