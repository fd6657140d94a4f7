// What the enemy side damages on the hero's side apart from the hero himself: the allies.
// Enemy blows and projectiles look it up on each collider they reach.
#pragma once

namespace gf {

class IPlayerTeamDamagable {
public:
    virtual ~IPlayerTeamDamagable() = default;
    /// Lowers the ally's health by `damage`; the ally dies at 0 or below.
    virtual void TakeDamage(float damage) = 0;
};

}  // namespace gf
