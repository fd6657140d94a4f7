// The flying enemies: chase inside the detection radius, and fire from their data's stopping
// distance once their timer has run past 2.5 s (single shot) or 5 s (triple volley). The timer
// only runs in range and keeps its value out of range; the hero's shield does not change the
// range.
#pragma once

#include "enemies/enemy_brain_base.h"

namespace gf {

template <class T>
class TypeBuilder;

class FlyingEnemyBrain final : public EnemyBrainBase {
    GF_TYPE(FlyingEnemyBrain)

public:
    static void Describe(TypeBuilder<FlyingEnemyBrain>& t);

    /// Seconds spent in range since the last shot.
    float attackTimer = 0.0f;

    void OnFrame() override;

    static constexpr float kSingleShotSeconds = 2.5f;
    static constexpr float kTripleShotSeconds = 5.0f;
    /// How fast it turns to the hero while shooting (fraction per second, capped at 1).
    static constexpr float kLookSpeed = 50.0f;

private:
    void MakeDecision();
    void CheckTheAttackCondition();
    void LookAtEnemy();
};

}  // namespace gf
