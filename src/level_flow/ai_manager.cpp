#include "level_flow/ai_manager.h"

#include <algorithm>

#include "enemies/enemy_brain_base.h"
#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void Ai_Manager::Describe(TypeBuilder<Ai_Manager>& t) {
    t.State("availableXp", &Ai_Manager::availableXp)
        .State("wholeEnemiesCount", &Ai_Manager::wholeEnemiesCount)
        .State("killedEnemiesByPlayer", &Ai_Manager::killedEnemiesByPlayer)
        .State("lastGateIndex", &Ai_Manager::lastGateIndex)
        .State("lastAreaIndex", &Ai_Manager::lastAreaIndex)
        .State("GetEnemiesSlainCount", &Ai_Manager::GetEnemiesSlainCount)
        .Op("GetEnemiesSlainCount", &Ai_Manager::GetEnemiesSlainCount);
}
GF_REGISTER(Ai_Manager)

void Ai_Manager::ReceiveDeathReport(int32_t /*gainedXp*/, float /*ingotDropChance*/,
                                    EnemyBrainBase* deadEnemy) {
    if (!deadEnemy) return;
    const Handle<Node> enemy(deadEnemy->node());
    if (std::find(deadEnemies.begin(), deadEnemies.end(), enemy) != deadEnemies.end()) return;
    deadEnemies.push_back(enemy);
    ++killedEnemiesByPlayer;
}

void Ai_Manager::OnInstanceCreated() {
    // A kill mid-fight never grows the list: room for as many enemies as the crowd holds.
    deadEnemies.reserve(GameEvents::kEnemyListeners);
}

Node* Ai_Manager::GetNextGateTransform() const {
    if (lastGateIndex < 0 || lastGateIndex >= static_cast<int32_t>(gates.size())) return nullptr;
    return gates[static_cast<size_t>(lastGateIndex)].get();
}

namespace {

// Every enemy taken out of play is reported to the level's bookkeeping, if the scene has it.
[[maybe_unused]] const bool kListening = [] {
    cues::PlayOn<Ai_Manager>(
        EnemyBrainBase::RemovedFromPlay(),
        [](Ai_Manager& manager, int32_t xp, float ingotChance, EnemyBrainBase* enemy) {
            manager.ReceiveDeathReport(xp, ingotChance, enemy);
        });
    return true;
}();

}  // namespace

}  // namespace gf
