// A sphere trigger that grows from nothing to `Size` over `LifeTime` and damages, or pushes
// away from the hero, every enemy collider it sweeps over: the slam and hand-of-god impacts.
// Each enemy collider counts on its own, so an enemy with two colliders in the sphere is hit
// twice. A new Activate stops the growth before it, so the old one cannot cut the new one
// short.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class SphereCollider;

class VfxAnimatedCollider final : public Component {
    GF_TYPE(VfxAnimatedCollider)

public:
    static void Describe(TypeBuilder<VfxAnimatedCollider>& t);

    /// Final radius of the sphere, in the node's local units (its scale applies on top).
    float Size = 1.0f;
    /// Seconds of game time to grow to Size.
    float LifeTime = 0.2f;
    /// Damage per enemy collider touched.
    float Damage = 0.0f;
    /// Push the enemy away from the hero (the push deals the damage) instead of damaging it.
    bool PushEnemy = false;
    /// The sphere trigger on this node, taken when created; off except while growing.
    Handle<SphereCollider> sphereCollider;

    void Activate(float size, float lifeTime, float damage, bool pushEnemy);
    bool growing() const { return static_cast<bool>(growth_); }

    void OnCreated() override;
    void OnDisabled() override;
    void OnTriggerEntered(Collider& other) override;

private:
    Routine Grow();

    RoutineId growth_{};
};

}  // namespace gf
