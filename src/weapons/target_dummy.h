// A practice target for the hero's weapons: takes any hit, counts it, and never dies. It sits on
// an "Enemy" layer collider with an EnemyDamageCollider, like an enemy but with no brain.
#pragma once

#include "framework/i_enemy_team_damagable.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class TargetDummy final : public Component, public IEnemyTeamDamagable {
    GF_TYPE(TargetDummy)

public:
    static void Describe(TypeBuilder<TargetDummy>& t);

    /// Damage taken so far and how many hits brought it.
    float damageTaken = 0.0f;
    int hits = 0;

    void TakeDamage(float damage) override;
    Node* GetTransform() const override { return node(); }
};

}  // namespace gf
