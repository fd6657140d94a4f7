/*
 * Passes a shot warning on to the mini enemy's brain found on this node or above, as a random
 * request to dodge.
 */
#include "enemies/mini_enemy_dodge_detection.h"

#include "enemies/mini_enemy_brain.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void MiniEnemyDodgeDetection::Describe(TypeBuilder<MiniEnemyDodgeDetection>& t) {
    t.State("miniBrain", &MiniEnemyDodgeDetection::miniBrain)
        .Op("SendDodgeCommand", &MiniEnemyDodgeDetection::SendDodgeCommand);
}
GF_REGISTER(MiniEnemyDodgeDetection)

void MiniEnemyDodgeDetection::OnCreated() {
    miniBrain = node()->GetComponentInParent<MiniEnemyBrain>();
}

void MiniEnemyDodgeDetection::SendDodgeCommand() {
    MiniEnemyBrain* brain = miniBrain.get();
    // Death is terminal, so a late warning is dropped before the draw.
    if (!brain || brain->enemyState == EnemyState::Dead) return;
    // A draw of 0.7 dodges; exactly 0.5 does not.
    if (random().Value() > 0.5f) brain->ChangeState(EnemyState::Dodge);
}

}  // namespace gf
