#include "level_flow/ai_manager.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void Ai_Manager::Describe(TypeBuilder<Ai_Manager>& t) {
    t.State("killedEnemiesByPlayer", &Ai_Manager::killedEnemiesByPlayer)
        .State("GetEnemiesSlainCount", &Ai_Manager::GetEnemiesSlainCount)
        .Op("GetEnemiesSlainCount", &Ai_Manager::GetEnemiesSlainCount);
}
GF_REGISTER(Ai_Manager)

}  // namespace gf
