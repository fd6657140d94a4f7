/*
 * Ties a collider to the component that takes its hits. Creation searches up the hierarchy for a
 * target, and SetDamagable can replace it later. Both go through Point, so the handle and the cast
 * pointer change together.
 */
#include "enemies/enemy_damage_collider.h"

#include "enemies/enemy_brain_base.h"
#include "framework/i_enemy_team_damagable.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void EnemyDamageCollider::Describe(TypeBuilder<EnemyDamageCollider>& t) {
    t.State("col", &EnemyDamageCollider::col)
        .State("enemyBrain", &EnemyDamageCollider::enemyBrain)
        .Op("DisableCollider", &EnemyDamageCollider::DisableCollider);
}
GF_REGISTER(EnemyDamageCollider)

void EnemyDamageCollider::OnCreated() {
    col = node()->GetComponent<Collider>();
    // The nearest node wins, and on one node the first live match in component order. If none is
    // found, GetDamagable returns nullptr.
    for (Node* n = node(); n && !damagable_; n = n->parent())
        for (const auto& c : n->components())
            if (auto* as = dynamic_cast<IEnemyTeamDamagable*>(c.get()); !c->isDestroyed() && as) {
                Point(c.get(), as);
                break;
            }
}

IEnemyTeamDamagable* EnemyDamageCollider::GetDamagable() const {
    return damagable_ ? damagableAs_ : nullptr;
}

void EnemyDamageCollider::DisableCollider() {
    if (Collider* c = col.get()) c->SetEnabled(false);
}

void EnemyDamageCollider::SetDamagable(Component* damagable) {
    IEnemyTeamDamagable* as = dynamic_cast<IEnemyTeamDamagable*>(damagable);
    // A component without the interface clears the link instead of leaving a handle with no usable
    // pointer.
    Point(as ? damagable : nullptr, as);
}

void EnemyDamageCollider::Point(Component* damagable, IEnemyTeamDamagable* as) {
    damagable_ = damagable;
    damagableAs_ = as;
}

}  // namespace gf
