// The hit box on one wisp of the damage-wisp ring. An enemy attack that finds it among the
// colliders it reaches calls DestroyWisp and hits nothing further: the wisp shields whatever is
// behind it. The wisp itself is not ended by the hit; the ring lives out its time.
//
// The ring, its turning and its touch damage join with the power-up work; this is the part the
// enemy side relies on.
#pragma once

#include "framework/i_damage_wisp.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class PU_DamageWisp_HealthCollider final : public Component, public IDamageWisp {
    GF_TYPE(PU_DamageWisp_HealthCollider)

public:
    static void Describe(TypeBuilder<PU_DamageWisp_HealthCollider>& t);

    /// Damage per touch on an enemy; written at each cast.
    float currentDamage = 0.0f;
    /// Enemy attacks stopped by this wisp so far (for the overlay and the test driver).
    int attacksStopped = 0;

    /// An enemy attack reached this wisp; the wisp stays.
    void DestroyWisp() override;
};

}  // namespace gf
