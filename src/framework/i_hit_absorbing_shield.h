// What the enemy side hits first on the hero's side: a bubble that absorbs the blow or shot
// (the damage-return shield). Enemy blows and projectiles look it up on the colliders they reach.
#pragma once

namespace gf {

class IHitAbsorbingShield {
public:
    virtual ~IHitAbsorbingShield() = default;
    /// One enemy hit reached the bubble; nothing while it is down or bursting.
    virtual void TakeDamageOnShield() = 0;
};

}  // namespace gf
