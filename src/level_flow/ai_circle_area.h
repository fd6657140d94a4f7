// A fight area: a circle on the ground with an entrance and an exit gate. Entered, it closes its
// gates, traps the hero, pulls in the enemies waiting in front of it, then places its waves one
// after another at points the camera sees, and opens when the last wave is gone. Every wave
// enemy is cloned at level start and parked switched off, so a spawn is a move and a switch-on.
#pragma once

#include <cstdint>
#include <vector>

#include "level_flow/ai_wave.h"
#include "platform/math/math.h"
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
};

}  // namespace gf
