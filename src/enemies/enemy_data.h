// What every enemy of one template shares: health, speeds, reach, damage and what its death
// pays. A data asset under content/data/EnemyData/, read-only, alive as long as the app.
#pragma once

#include <cstdint>

#include "platform/curves/curve.h"
#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

class EnemyData final : public Asset {
    GF_TYPE(EnemyData)

public:
    static void Describe(TypeBuilder<EnemyData>& t);

    /// Height profile of the knock-back arc over 0..1; the value × 4 is added to the start height.
    Curve knockBackCurve;
    /// Starting and full health.
    float health = 100.0f;
    /// Navigation speed while chasing.
    float agentMoveSpeed = 3.0f;
    /// Starting attack distance; the flying kinds fire from this range.
    float agentStoppingDistance = 1.5f;
    /// Radius of the melee hit and grab spheres.
    float damageRadius = 1.0f;
    /// Starting detection radius.
    float playerDetectionRadius = 12.0f;
    /// Damage of one hit on the hero or an ally.
    float damagePower = 10.0f;
    /// Experience paid on removal, as three dots of xp / 3 each.
    int32_t xp = 70;
    /// Scale of the death burst.
    int32_t size = 1;
    /// Ingot drop chance 0..1 handed to the death report.
    float ingotDropChange = 0.1f;
};

}  // namespace gf
