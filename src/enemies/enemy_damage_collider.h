// Marks an enemy collider and links it to what a hit on it damages. Added by the enemy's brain
// to each of its colliders (or authored, for targets with no brain); the damagable is the
// nearest IEnemyTeamDamagable component on this node or a parent, found when created.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Collider;
class EnemyBrainBase;
class IEnemyTeamDamagable;

class EnemyDamageCollider final : public Component {
    GF_TYPE(EnemyDamageCollider)

public:
    static void Describe(TypeBuilder<EnemyDamageCollider>& t);

    /// The brain of the enemy this collider belongs to; set by that brain. Empty for targets
    /// that have none (target dummies), which count as always targetable.
    Handle<EnemyBrainBase> enemyBrain;
    /// The collider on this node.
    Handle<Collider> col;

    /// What a hit damages; nullptr once its component is gone.
    IEnemyTeamDamagable* GetDamagable() const;
    /// The component behind GetDamagable, for keeping a handle to it.
    Component* damagableComponent() const { return damagable_.get(); }
    /// Points the hits at `damagable`, a component (the brain sets itself).
    void SetDamagable(Component* damagable);
    /// Switches the collider off: a removed enemy is no longer hit or targeted.
    void DisableCollider();

    void OnCreated() override;

private:
    void Point(Component* damagable, IEnemyTeamDamagable* as);

    Handle<Component> damagable_;
    // damagable_ seen as the interface, cast once when set: every hit and both of the hero's
    // finders ask for it, each frame for every enemy collider near the hero, and a cross cast
    // walks the type's bases. Valid while damagable_ resolves (a handle never resolves to
    // another object).
    IEnemyTeamDamagable* damagableAs_ = nullptr;
};

}  // namespace gf
