// The level's ledger, on the level's root node ("Level") with every hand-placed enemy and every
// fight area under it: the experience and the enemies the level holds, the kills, the next gate
// and the current area, and the portal once the last enemy is dead.
//
// The level starts in one step, the manager's first-enabled call in the earliest setup band:
// every area under it builds its waves, in level order; then the totals are counted; then the
// guide gets the first gate. Everything that reads the gate list or the totals when it starts
// sets up in a later band, so the order never rests on the order of nodes in the file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/object.h"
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

    void OnFirstEnabled() override;

    /// The level start: the areas' waves, then the totals, then the first gate to the guide.
    /// Runs once; a second call does nothing.
    void StartLevel();

    /// Adds the hand-placed enemies and every area's waves to the totals and lists the gates
    /// and areas, in level order (depth first below this node, active nodes only). Once.
    void CalculateAvailableXp();
    /// A triple-shot flyer that a wave asks for but does not create.
    void RemoveOneFromSpawns();

    /// Counts `deadEnemy` once, however often it is reported. The experience arrives through
    /// the enemy's dots, not here. The death that reaches the level's total opens the portal,
    /// once, and turns the guide to it.
    void ReceiveDeathReport(int32_t gainedXp, float ingotDropChance, EnemyBrainBase* deadEnemy);

    /// Distinct enemies reported dead.
    int32_t GetEnemiesSlainCount() const { return static_cast<int32_t>(deadEnemies.size()); }

    /// The hero passed a gate: the next gate (and, at an exit, the next area) becomes current,
    /// and the guide points at it. Nothing changes once the portal has risen.
    void OnGatePassed();

    /// The gate the hero passes next (an area's entrance, then its exit, area by area);
    /// nullptr before the level has started or in a level without areas.
    Node* GetNextGateTransform() const;
    /// World position of the current area's centre; the manager's own position without areas.
    Vec3 GetCurrentAreaCenter() const;

    /// Experience per enemy of each wave kind, in the order of Ai_Wave's fields.
    static constexpr int32_t kMiniXp = 70;
    static constexpr int32_t kDodgeXp = 80;
    static constexpr int32_t kFlyingXp = 200;
    static constexpr int32_t kFlyingTripleXp = 250;
    static constexpr int32_t kTankXp = 130;
    static constexpr int32_t kGrabXp = 150;

    float availableXp = 0.0f;
    int32_t wholeEnemiesCount = 0;
    int32_t killedEnemiesByPlayer = 0;
    std::vector<Handle<Node>> deadEnemies;
    /// Two per area, in level order: its entrance node, then its exit node.
    std::vector<Handle<Node>> gates;
    std::vector<Handle<Ai_CircleArea>> areas;
    int32_t lastGateIndex = 0;
    int32_t lastAreaIndex = 0;
    /// The level start has run.
    bool levelStarted = false;
    /// The totals have been counted.
    bool xpCalculated = false;
    /// The last enemy's death has opened the portal.
    bool portalOpened = false;

private:
    /// The areas below this node in level order.
    std::vector<Ai_CircleArea*> AreasInLevelOrder() const;
    void PointGuideAt(Node* target);
};

}  // namespace gf
