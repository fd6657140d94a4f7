#include "level_flow/ai_circle_area.h"

#include "enemies/enemy_brain_base.h"
#include "level_flow/ai_gate.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void Ai_CircleArea::Describe(TypeBuilder<Ai_CircleArea>& t) {
    t.Field("enemiesTemplate", &Ai_CircleArea::enemiesTemplate)
        .Field("gates", &Ai_CircleArea::gates)
        .Field("areaCenterPoint", &Ai_CircleArea::areaCenterPoint)
        .Field("EnterAreaGateParent", &Ai_CircleArea::EnterAreaGateParent)
        .Field("ExitAreaGateParent", &Ai_CircleArea::ExitAreaGateParent)
        .Field("radius", &Ai_CircleArea::radius, {0.5f, 100.0f})
        .Field("beforeAreaEnemies", &Ai_CircleArea::beforeAreaEnemies)
        .Field("waves", &Ai_CircleArea::waves)
        .State("lastWaveIndex", &Ai_CircleArea::lastWaveIndex)
        .State("lastRandomPosition", &Ai_CircleArea::lastRandomPosition)
        .State("enemiesRemained", &Ai_CircleArea::enemiesRemained)
        .State("waitingDeath", &Ai_CircleArea::waitingDeath)
        .State("extraIntervalForSpawning", &Ai_CircleArea::extraIntervalForSpawning);
}
GF_REGISTER(Ai_CircleArea)

}  // namespace gf
