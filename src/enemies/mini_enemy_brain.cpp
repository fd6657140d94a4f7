/*
 * Gives walking enemies their per-frame decision: idle ones test whether to start a chase, chasing
 * ones whether to attack. In the other states it decides nothing, so something else, such as the
 * end of a clip, must change the state. The two concrete kinds add only their own type
 * registration.
 */
#include "enemies/mini_enemy_brain.h"

#include "framework/hero_view.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void GroundedEnemyBrain::Describe(TypeBuilder<GroundedEnemyBrain>& t) {
    t.Inherit<EnemyBrainBase>().Op("OnPlayerShieldStateChanged",
                                   &GroundedEnemyBrain::OnPlayerShieldStateChanged);
}
GF_REGISTER(GroundedEnemyBrain)

void MiniEnemyBrain::Describe(TypeBuilder<MiniEnemyBrain>& t) {
    t.Inherit<GroundedEnemyBrain>();
}
GF_REGISTER(MiniEnemyBrain)

void TankEnemyBrain::Describe(TypeBuilder<TankEnemyBrain>& t) {
    t.Inherit<GroundedEnemyBrain>();
}
GF_REGISTER(TankEnemyBrain)

void GroundedEnemyBrain::Start() {
    EnemyBrainBase::Start();
    // Without a hero at this point, no later shield change reaches this enemy.
    if (HeroView* player = playerBrain.get())
        player->OnShieldActivated().AddListener(
            this, [this](bool active) { OnPlayerShieldStateChanged(active); });
}

void GroundedEnemyBrain::OnPlayerShieldStateChanged(bool activeShield) {
    ApplyShieldReach(activeShield);
}

void GroundedEnemyBrain::OnFrame() {
    MakeDecision();
}

void GroundedEnemyBrain::MakeDecision() {
    switch (enemyState) {
        case EnemyState::Move:
            CheckTheAttackCondition();
            break;
        case EnemyState::Idle:
            CheckMovementActivationCondition();
            break;
        default:
            break;
    }
}

// With a distance of 3, an enemy exactly 3 away keeps chasing and one at 2.9 attacks.
void GroundedEnemyBrain::CheckTheAttackCondition() {
    if (DistanceToPlayer() < distanceToHit_) ChangeState(EnemyState::Attack);
}

}  // namespace gf
