// The record of enemies around the hero that the hero's own state consults (is any enemy
// near?). Rebuilt from scratch every frame by a sphere query on the enemy layer around the
// hero; every collider found there counts, so target dummies work without an enemy brain.
// The allies' list, random picks and group centres come with the allies.
#pragma once

#include <array>

#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Collider;

class PlayerTeamTargetFinder final : public Singleton<PlayerTeamTargetFinder> {
    GF_TYPE(PlayerTeamTargetFinder)

public:
    static void Describe(TypeBuilder<PlayerTeamTargetFinder>& t);

    /// Radius of the main list around the hero, world units.
    float detectionRadius = 10.0f;
    /// Radius of the allies' list around the hero, world units.
    float eagleDetectionRadius = 15.0f;
    /// The main list is empty.
    bool noEnemiesClose = true;
    bool noAllyEnemiesClose = true;

    /// The allies' list (`ally`) or the main list is not empty.
    bool EnemiesAreNearby(bool ally) const { return ally ? !noAllyEnemiesClose : !noEnemiesClose; }

    void OnFrame() override;

    static constexpr int kBufferSize = 50;

private:
    std::array<Collider*, kBufferSize> overlappedColliders{};
};

}  // namespace gf
