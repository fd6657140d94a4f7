// A fight area: a circle on the ground with an entrance and an exit gate. Entered, it closes its
// gates, traps the hero, pulls in the enemies waiting in front of it, then places its waves one
// after another at points the camera sees, and opens when the last wave is gone. Every wave
// enemy is cloned at level start and parked switched off, so a spawn is a move and a switch-on.
//
// The level's bookkeeping has the areas build their waves at level start, in level order,
// before it counts the totals; an area no bookkeeping reaches builds them in its own
// first-enabled step.
#pragma once

#include <cstdint>
#include <vector>

#include "level_flow/ai_wave.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
struct Template;
class Ai_Gate;
class EnemyBrainBase;

class Ai_CircleArea final : public Component {
    GF_TYPE(Ai_CircleArea)

public:
    static void Describe(TypeBuilder<Ai_CircleArea>& t);

    void OnCreated() override;
    void OnFirstEnabled() override;

    /// Pre-creates every wave's enemies, parked and switched off; once.
    void BuildWaves();
    /// The hero came in through the entrance: the fight starts. Once; later calls do nothing.
    void OnAreaEntered();

    /// A point of the circle at world height 0, denser toward the centre; also kept in
    /// `lastRandomPosition`.
    Vec3 GetRandomPositionInArea();
    /// World position of `areaCenterPoint` (the area's own node without one).
    Vec3 CenterPosition() const;
    /// Enemies of the current step still switched on.
    int32_t RemainingEnemiesCount() const;
    /// Enemies of the wave being fought that have been placed so far.
    int32_t PlacedEnemiesCount() const { return static_cast<int32_t>(remainingEnemies.size()); }

    /// One template per kind, in the order of Ai_Wave's fields.
    std::vector<const Template*> enemiesTemplate;
    std::vector<Handle<Ai_Gate>> gates;
    Handle<Node> areaCenterPoint;
    Handle<Node> EnterAreaGateParent;
    Handle<Node> ExitAreaGateParent;
    /// World units.
    float radius = 10.0f;
    std::vector<Handle<EnemyBrainBase>> beforeAreaEnemies;
    std::vector<Ai_Wave> waves;

    int32_t lastWaveIndex = -1;
    Vec3 lastRandomPosition{0.0f};
    bool enemiesRemained = false;
    bool waitingDeath = false;
    bool extraIntervalForSpawning = false;
    Ai_Wave lastWave;
    /// Where the pre-created enemies wait, switched off.
    Vec3 offscreenPosition{-100.0f, -100.0f, -250.0f};
    /// The last spawn point found inside the camera's view; valid once `hasPointInCamera`.
    Vec3 lastPositionInCamera{0.0f};
    /// Some point of this area has been found in view. Until then nothing is reused, so the
    /// first placement always draws a point inside the area.
    bool hasPointInCamera = false;
    /// The enemies of the current step: the pulled-in ones, or the current wave's placed ones.
    std::vector<Handle<EnemyBrainBase>> remainingEnemies;
    /// One list per wave: its pre-created enemies in creation order.
    std::vector<std::vector<Handle<EnemyBrainBase>>> initializedBrains;
    /// The waves exist.
    bool wavesBuilt = false;
    /// The hero has come in; the fight runs or is over.
    bool entered = false;
    /// The last wave is gone and the gates are open again.
    bool cleared = false;

    static constexpr float kFastSpawnInterval = 0.12f;
    /// From this level on each wave is placed in two halves with a pause between.
    static constexpr int kSplitPlacementLevel = 7;
    static constexpr float kSplitPause = 6.0f;
    /// Chance of drawing a fresh point though the last one is still in view.
    static constexpr float kFreshPointChance = 0.2f;

private:
    void InitWaves();
    void SpawnNextWave();
    void CheckEnemiesAfterSpawn();
    /// True when `p` projects inside the main camera's view, in front of it.
    bool InCamera(Vec3 p) const;
    /// Keeps the last point in view (four times in five); false when a fresh one is needed.
    bool KeepLastPointInCamera();
    /// One draw; true when it landed in view and became `lastPositionInCamera`.
    bool DrawPointInCamera();

    Routine IntervalSpawner(std::vector<Handle<EnemyBrainBase>> list);
    Routine IntervalSpawnerInPosition(std::vector<Handle<EnemyBrainBase>> list);
    Routine WaitEnemiesDeath(std::vector<Handle<EnemyBrainBase>> list);
};

}  // namespace gf
