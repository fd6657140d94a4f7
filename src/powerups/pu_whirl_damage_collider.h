// The whirlwind's blade: a trigger that sweeps round the spinning hero and hurts every enemy
// collider that enters it. An enemy is hit again each time one of its colliders enters anew.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class PU_Whirl_DamageCollider final : public Component {
    GF_TYPE(PU_Whirl_DamageCollider)

public:
    static void Describe(TypeBuilder<PU_Whirl_DamageCollider>& t);

    /// Damage of one touch; written by the whirlwind before each spin.
    float currentDamage = 0.0f;

    void OnTriggerEntered(Collider& other) override;
};

}  // namespace gf
