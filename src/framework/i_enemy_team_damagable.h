// What the hero's side (bullets, mace, held objects, power-ups, allies) damages on the enemy
// side. Implemented by components; reached through EnemyDamageCollider::GetDamagable.
#pragma once

namespace gf {

class Node;

class IEnemyTeamDamagable {
public:
    virtual ~IEnemyTeamDamagable() = default;
    /// Lowers the target's health by `damage` (> 0).
    virtual void TakeDamage(float damage) = 0;
    /// The damagable's node, for aiming and distance tests.
    virtual Node* GetTransform() const = 0;
};

}  // namespace gf
