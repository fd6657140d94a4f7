// What a melee enemy's blow reaches: at most two colliders on the hero's side (the hero, his
// allies, the shield, the wisps), found by a sphere around the enemy's damage point. The buffer
// is made once with its owner and refilled for every blow, so a blow allocates nothing; a third
// collider inside the sphere is never seen.
//
// Order of precedence within one blow: the shield absorbs it whole; otherwise each entry in
// buffer order hurts the ally it belongs to, or a wisp stops the blow there, or the entry is
// one of the hero's colliders. Each target is damaged once per blow, however many of its
// colliders the sphere overlaps.
//
// The components are looked up on the collider's own node: content puts the ally's
// IPlayerTeamDamagable, the shield and the wisp hit box beside their colliders.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/math/math.h"

namespace gf {

class Collider;
class Engine;
class EnemyBrainBase;
class IPlayerTeamDamagable;
class IHitAbsorbingShield;
class IDamageWisp;

class EnemyHitBuffer {
public:
    static constexpr size_t kSize = 2;

    /// Empties the buffer and fills it with the colliders on the EnemyHitLayer layers that
    /// overlap the sphere (`radius` in world units), triggers included. Returns how many.
    int Fill(Engine& engine, Vec3 center, float radius);
    /// The entries of the last fill, in the physics world's order. Valid until the next fill
    /// and only during the frame (the colliders are not held).
    std::span<Collider* const> entries() const { return {entries_.data(), count_}; }

    /// The shield among the entries, or nullptr.
    IHitAbsorbingShield* FindShield() const;

    /// The plain melee blow of `brain`'s enemy on what the last fill found: the shield absorbs
    /// it, else allies take the enemy's damagePower, a wisp stops it, the hero takes
    /// DamagePlayer, each target once.
    void Strike(EnemyBrainBase& brain) const;

    static IPlayerTeamDamagable* AllyOf(const Collider& collider);
    static IDamageWisp* WispOf(const Collider& collider);

private:
    std::array<Collider*, kSize> entries_{};
    size_t count_ = 0;
};

/// The allies already hurt by one blow, so that an ally with two colliders in the sphere takes
/// one hit.
class BlowVictims {
public:
    /// True the first time `ally` is seen in this blow.
    bool FirstHit(const IPlayerTeamDamagable* ally);

private:
    std::array<const IPlayerTeamDamagable*, EnemyHitBuffer::kSize> allies_{};
    size_t count_ = 0;
};

}  // namespace gf
