#include "enemies/enemy_data.h"

#include "platform/curves/curve_codecs.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void EnemyData::Describe(TypeBuilder<EnemyData>& t) {
    t.Field("knockBackCurve", &EnemyData::knockBackCurve)
        .Field("health", &EnemyData::health)
        .Field("agentMoveSpeed", &EnemyData::agentMoveSpeed)
        .Field("agentStoppingDistance", &EnemyData::agentStoppingDistance)
        .Field("damageRadius", &EnemyData::damageRadius)
        .Field("playerDetectionRadius", &EnemyData::playerDetectionRadius)
        .Field("damagePower", &EnemyData::damagePower)
        .Field("xp", &EnemyData::xp)
        .Field("size", &EnemyData::size)
        .Field("ingotDropChange", &EnemyData::ingotDropChange);
}
GF_REGISTER(EnemyData)

}  // namespace gf
