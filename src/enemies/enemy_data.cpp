/*
 * Registers the enemy asset's tunable values by name, the numeric ones with a pair of limits.
 */
#include "enemies/enemy_data.h"

#include "platform/curves/curve_codecs.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void EnemyData::Describe(TypeBuilder<EnemyData>& t) {
    // Health is the one limit pair that starts at 1 rather than 0: the brain copies it at set-up
    // and treats 0 or less as dead.
    t.Field("knockBackCurve", &EnemyData::knockBackCurve)
        .Field("health", &EnemyData::health, {1, 1e6})
        .Field("agentMoveSpeed", &EnemyData::agentMoveSpeed, {0, 100})
        .Field("agentStoppingDistance", &EnemyData::agentStoppingDistance, {0, 1000})
        .Field("damageRadius", &EnemyData::damageRadius, {0, 1000})
        .Field("playerDetectionRadius", &EnemyData::playerDetectionRadius, {0, 1000})
        .Field("damagePower", &EnemyData::damagePower, {0, 1e6})
        .Field("xp", &EnemyData::xp, {0, 1e6})
        .Field("size", &EnemyData::size, {0, 100})
        .Field("ingotDropChange", &EnemyData::ingotDropChange, {0, 1});
}
GF_REGISTER(EnemyData)

}  // namespace gf
