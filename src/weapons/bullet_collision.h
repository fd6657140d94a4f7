// On a bullet effect's node: a particle hit on an enemy collider deals the hero's damage once
// per hit report, however many particles of the burst struck that collider in the step.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class BulletCollision final : public Component {
    GF_TYPE(BulletCollision)

public:
    static void Describe(TypeBuilder<BulletCollision>& t);

    /// How far along the surface normal the hit effect is placed.
    float Offset = 0.1f;
    /// The active character's uniqueID: the variant of the bullet-hit effect.
    int bulletCode = 0;
    /// Damage dealt so far, for the test driver and the overlay.
    float damageDealt = 0.0f;

    void OnFirstEnabled() override;
    void OnParticleHit(const ParticleHit& hit) override;

private:
    Routine TakeCode();
};

}  // namespace gf
