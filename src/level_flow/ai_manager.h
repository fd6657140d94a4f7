// Level-wide bookkeeping: the enemies killed, each counted once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class EnemyBrainBase;
class Ai_CircleArea;

class Ai_Manager final : public Singleton<Ai_Manager> {
    GF_TYPE(Ai_Manager)

public:
    static void Describe(TypeBuilder<Ai_Manager>& t);

    /// Counts `deadEnemy` once, however often it is reported. The experience arrives through
    /// the enemy's dots, not here; the ingot drop and the portal join with the level flow.
    void ReceiveDeathReport(int32_t gainedXp, float ingotDropChance, EnemyBrainBase* deadEnemy);

    /// Distinct enemies reported dead.
    int32_t GetEnemiesSlainCount() const { return static_cast<int32_t>(deadEnemies.size()); }

    /// The gate the hero passes next (an area's entrance, then its exit, area by area);
    /// nullptr before the level has started or in a level without areas.
    Node* GetNextGateTransform() const;

    float availableXp = 0.0f;
    int32_t wholeEnemiesCount = 0;
    int32_t killedEnemiesByPlayer = 0;
    std::vector<Handle<Node>> deadEnemies;
    /// Two per area, in level order: its entrance node, then its exit node.
    std::vector<Handle<Node>> gates;
    std::vector<Handle<Ai_CircleArea>> areas;
    int32_t lastGateIndex = 0;
    int32_t lastAreaIndex = 0;

protected:
    void OnInstanceCreated() override;
};

}  // namespace gf
