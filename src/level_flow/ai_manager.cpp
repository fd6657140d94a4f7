/*
 * Keeps the level's totals and progress and derives from them where the guide points and when the
 * portal opens. StartLevel fills the totals and the gate list; after that, gate triggers drive
 * OnGatePassed, while enemy removals reach ReceiveDeathReport through the listener registered at
 * the end. Both paths set the guide through PointGuideAt, and gate passes stop counting once the
 * portal is active.
 */
#include "level_flow/ai_manager.h"

#include <algorithm>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "framework/effect_cues.h"
#include "level_flow/ai_circle_area.h"
#include "level_flow/ai_wave.h"
#include "level_flow/portal.h"
#include "platform/reflect/type_builder.h"
#include "platform/reflect/type_info.h"
#include "platform/random/random.h"
#include "player/player_guide.h"

namespace gf {

void Ai_Manager::Describe(TypeBuilder<Ai_Manager>& t) {
    // The level start makes the waves and the gate list that other setups read.
    t.Setup(SetupOrder::Build)
        .State("availableXp", &Ai_Manager::availableXp)
        .State("wholeEnemiesCount", &Ai_Manager::wholeEnemiesCount)
        .State("killedEnemiesByPlayer", &Ai_Manager::killedEnemiesByPlayer)
        .State("lastGateIndex", &Ai_Manager::lastGateIndex)
        .State("lastAreaIndex", &Ai_Manager::lastAreaIndex)
        .State("levelStarted", &Ai_Manager::levelStarted)
        .State("portalOpened", &Ai_Manager::portalOpened)
        .State("GetEnemiesSlainCount", &Ai_Manager::GetEnemiesSlainCount)
        .State("GetCurrentAreaCenter", &Ai_Manager::GetCurrentAreaCenter)
        .Op("GetEnemiesSlainCount", &Ai_Manager::GetEnemiesSlainCount)
        .Op("OnGatePassed", &Ai_Manager::OnGatePassed);
}
GF_REGISTER(Ai_Manager)

namespace {

// Two mini and one tank give 2 * 70 + 130 = 270. Triple flyers are counted as asked for, so the
// surplus has to be taken off through RemoveOneFromSpawns.
int32_t WaveXp(const Ai_Wave& w) {
    return Ai_Manager::kMiniXp * w.mini + Ai_Manager::kDodgeXp * w.dodge +
           Ai_Manager::kFlyingXp * w.flying + Ai_Manager::kFlyingTripleXp * w.flyingTriple +
           Ai_Manager::kTankXp * w.tank + Ai_Manager::kGrabXp * w.grab;
}

int32_t WaveCount(const Ai_Wave& w) {
    return w.mini + w.dodge + w.flying + w.flyingTriple + w.tank + w.grab;
}

}  // namespace

void Ai_Manager::OnFirstEnabled() {
    StartLevel();
}

std::vector<Ai_CircleArea*> Ai_Manager::AreasInLevelOrder() const {
    std::vector<Ai_CircleArea*> found;
    node()->GetComponentsInChildren(found);
    return found;
}

void Ai_Manager::StartLevel() {
    if (levelStarted) return;
    levelStarted = true;
    // Building may already subtract surplus flyers, so the totals can be below zero until the
    // count adds the full waves.
    for (Ai_CircleArea* area : AreasInLevelOrder()) area->BuildWaves();
    CalculateAvailableXp();
    PointGuideAt(GetNextGateTransform());
}

void Ai_Manager::CalculateAvailableXp() {
    // The sums and lists are only ever added to, so a second run would double them.
    if (xpCalculated) return;
    xpCalculated = true;
    std::vector<EnemyBrainBase*> placed;
    node()->GetComponentsInChildren(placed);
    for (EnemyBrainBase* enemy : placed) {
        // An enemy without data brings no experience but still counts towards the total that opens
        // the portal.
        availableXp += static_cast<float>(enemy->enemyData ? enemy->enemyData->xp : 0);
        wholeEnemiesCount += 1;
    }
    for (Ai_CircleArea* area : AreasInLevelOrder()) {
        // Both entries are added even when a handle is empty. That keeps entrances at even and
        // exits at odd indices, which OnGatePassed relies on.
        gates.emplace_back(area->EnterAreaGateParent.get());
        gates.emplace_back(area->ExitAreaGateParent.get());
        areas.emplace_back(area);
        for (const Ai_Wave& wave : area->waves) {
            availableXp += static_cast<float>(WaveXp(wave));
            wholeEnemiesCount += WaveCount(wave);
        }
    }
}

void Ai_Manager::RemoveOneFromSpawns() {
    availableXp -= static_cast<float>(kFlyingTripleXp);
    wholeEnemiesCount -= 1;
}

void Ai_Manager::ReceiveDeathReport(int32_t /*gainedXp*/, float ingotDropChance,
                                    EnemyBrainBase* deadEnemy) {
    if (!deadEnemy) return;
    const Handle<Node> enemy(deadEnemy->node());
    // A repeated report ends here, before the random draw and the kill count.
    if (std::find(deadEnemies.begin(), deadEnemies.end(), enemy) != deadEnemies.end()) return;
    deadEnemies.push_back(enemy);
    // The chance is drawn for every counted death, so a level's draws stay the same once the
    // ingot drop joins in at this point.
    [[maybe_unused]] const bool dropsIngot = ingotDropChance >= random().Value();
    ++killedEnemiesByPlayer;
    // The death that reaches the total opens the portal; later ones leave it as it is.
    if (!xpCalculated || portalOpened || killedEnemiesByPlayer < wholeEnemiesCount) return;
    Portal* portal = Portal::Existing();
    // portalOpened is still false here, so without a portal the next counted death tries again.
    if (!portal) return;
    portalOpened = true;
    portal->OpenPortal();
    PointGuideAt(portal->node());
}

void Ai_Manager::OnGatePassed() {
    if (const Portal* portal = Portal::Existing(); portal && portal->active) return;
    // Signed, so that an empty list gives count - 1 = -1 and the index stays at 0 instead of
    // wrapping round.
    const auto count = static_cast<int32_t>(gates.size());
    if (lastGateIndex < count - 1) {
        ++lastGateIndex;
        // With two areas the gates are 0 to 3. The first pass gives index 1 and the area stays 0;
        // the third, through the second entrance, gives 3 and makes area 1 current. A pass at the
        // last index moves neither.
        if (lastGateIndex >= 2 && lastGateIndex % 2 == 1) ++lastAreaIndex;
    }
    PointGuideAt(GetNextGateTransform());
}

Node* Ai_Manager::GetNextGateTransform() const {
    if (lastGateIndex < 0 || lastGateIndex >= static_cast<int32_t>(gates.size())) return nullptr;
    return gates[static_cast<size_t>(lastGateIndex)].get();
}

Vec3 Ai_Manager::GetCurrentAreaCenter() const {
    if (lastAreaIndex >= 0 && lastAreaIndex < static_cast<int32_t>(areas.size()))
        if (const Ai_CircleArea* area = areas[static_cast<size_t>(lastAreaIndex)].get())
            return area->CenterPosition();
    return node()->position();
}

void Ai_Manager::PointGuideAt(Node* target) {
    // With no next gate the guide keeps its previous target.
    if (!target) return;
    if (PlayerGuide* guide = PlayerGuide::Existing()) guide->guideTarget = target;
}

namespace {

// Every enemy taken out of play is reported to the level's bookkeeping, if the scene has it.
[[maybe_unused]] const bool kListening = [] {
    // Registered once, when the constant is initialised, so the manager arrives as an argument and
    // is not captured.
    cues::PlayOn<Ai_Manager>(
        EnemyBrainBase::RemovedFromPlay(),
        [](Ai_Manager& manager, int32_t xp, float ingotChance, EnemyBrainBase* enemy) {
            manager.ReceiveDeathReport(xp, ingotChance, enemy);
        });
    return true;
}();

}  // namespace

}  // namespace gf
