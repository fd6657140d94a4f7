// The whirlwind power-up: the hero spins on the spot while a blade sweeps round him. For now it
// holds what the character setup wires into it when a level starts (the worn model's whirl point
// and the blade under it); the cast, the spin and the upgrades join with the power-ups.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class PU_Whirl_DamageCollider;

class PU_AA_WhirlWind final : public Component {
    GF_TYPE(PU_AA_WhirlWind)

public:
    static void Describe(TypeBuilder<PU_AA_WhirlWind>& t);

    /// The worn model's "WhirlTrail"; its local z is the blade's distance from the hero.
    Handle<Node> localToPlayerWhirlPoint;
    Handle<PU_Whirl_DamageCollider> whirlDamageCollider;
    /// The blade's distance from the hero, world units.
    float radius = 1.5f;
};

}  // namespace gf
