/*
 * Reports to the hero's brain each frame whether the target record holds anyone; either handle
 * alone is enough, and the record itself is only read here.
 */
#include "weapons/player_target_data.h"

#include "platform/reflect/type_builder.h"
#include "player/player_brain.h"

namespace gf {

void PlayerTargetData::Describe(TypeBuilder<PlayerTargetData>& t) {
    t.State("FirstClosestEnemy", &PlayerTargetData::FirstClosestEnemy)
        .State("SecondClosestEnemy", &PlayerTargetData::SecondClosestEnemy);
}
GF_REGISTER(PlayerTargetData)
GF_REGISTER(MidPoint)

void PlayerTargetData::OnFrame() {
    if (PlayerBrain* brain = PlayerBrain::Existing())
        brain->enemyDetected = FirstClosestEnemy || SecondClosestEnemy;
}

}  // namespace gf
