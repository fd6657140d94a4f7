// Finds the hero's targets every frame: the nearest and second-nearest valid enemy colliders
// within the weapon's range (ranged), or whether anything is in mace reach (melee), written to
// the PlayerTargetData record. Off while the hero holds an object: the record then keeps its
// last targets. Nothing is allocated per frame: the query fills a 50-slot buffer.
#pragma once

#include <array>
#include <span>

#include "framework/weapon_type.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Collider;
class PlayerTargetData;

class TargetFinder final : public Singleton<TargetFinder> {
    GF_TYPE(TargetFinder)

public:
    static void Describe(TypeBuilder<TargetFinder>& t);

    /// The record it fills: the PlayerTargetData beside it.
    Handle<PlayerTargetData> Data;
    float tempClosestDistance = 0.0f;
    float tempSecondClosestDistance = 0.0f;
    bool firstTargetFound = false;
    bool secondTargetFound = false;
    /// Search radius, world units.
    float currentDetectionRange = 0.0f;
    /// Mace mode: anything in reach swings.
    bool findMelee = false;

    void ChangeDetectionParameters(WeaponType type);
    /// Empty slots never count; a collider with no enemy brain always does.
    bool IsValid(const Collider* collider) const;

    void OnFirstEnabled() override;
    void OnFrame() override;

    static constexpr int kBufferSize = 50;

private:
    void FindClosest(std::span<Collider* const> targets);
    void FindSecondClosest(std::span<Collider* const> targets);
    void MeleeCheck(int count);

    std::array<Collider*, kBufferSize> nearestEnemies{};
    std::array<Collider*, kBufferSize> validEnemies{};
};

}  // namespace gf
