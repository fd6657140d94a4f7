/*
 * Decides once a frame, from the current state, what a flying enemy does: look for a reason to
 * chase, count toward a shot, or turn to the hero. The shot is only requested here, as a state
 * change; leaving the attack state is up to others, such as the animator driver.
 */
#include "enemies/flying_enemy_brain.h"

#include <algorithm>

#include "enemies/enemy_data.h"
#include "framework/hero_view.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace gf {

void FlyingEnemyBrain::Describe(TypeBuilder<FlyingEnemyBrain>& t) {
    t.Inherit<EnemyBrainBase>().State("attackTimer", &FlyingEnemyBrain::attackTimer);
}
GF_REGISTER(FlyingEnemyBrain)

void FlyingEnemyBrain::OnFrame() {
    MakeDecision();
}

void FlyingEnemyBrain::MakeDecision() {
    switch (enemyState) {
        case EnemyState::Idle:
            CheckMovementActivationCondition();
            break;
        case EnemyState::Move:
            CheckTheAttackCondition();
            break;
        case EnemyState::Attack:
            LookAtEnemy();
            break;
        default:
            break;
    }
}

void FlyingEnemyBrain::CheckTheAttackCondition() {
    // The range is the data's own: the hero's shield and a forced attack leave it alone.
    if (!enemyData || !(DistanceToPlayer() < enemyData->agentStoppingDistance)) return;
    float limit = 0.0f;
    EnemyState attack = EnemyState::Attack;
    switch (attackType) {
        case EnemyAttackType::SingleFlying:
            limit = kSingleShotSeconds;
            break;
        case EnemyAttackType::TripleFlying:
            limit = kTripleShotSeconds;
            attack = EnemyState::TripeAttack;
            break;
        default:
            return;
    }
    // The timer is tested before it grows, so the shot comes on the frame after the limit is
    // passed. With 0.5 s frames and a limit of 2.5, five frames reach 2.5, the sixth makes 3.0 and
    // the seventh fires.
    if (attackTimer > limit) {
        attackTimer = 0.0f;
        ChangeState(attack);
    } else {
        attackTimer += time().deltaTime;
    }
}

void FlyingEnemyBrain::LookAtEnemy() {
    const HeroView* player = playerBrain.get();
    if (!player) return;
    const Vec3 dir = NormalizedOrZero(player->GetPlayerPosition(0.0f) - node()->position());
    const Quat goal = LookRotation(dir);
    // A 0.01 s frame turns half of the remaining way; from 0.02 s on, the cap of 1 makes it face
    // the hero at once instead of overshooting.
    const float k = std::clamp(kLookSpeed * time().deltaTime, 0.0f, 1.0f);
    node()->SetRotation(glm::slerp(node()->rotation(), goal, k));
}

}  // namespace gf
