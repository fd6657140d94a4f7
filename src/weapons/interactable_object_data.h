// Shared settings of the objects the hero picks up and throws
// ("GameData/InteractableObjectDataBase").
#pragma once

#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

class InteractableObjectData final : public Asset {
    GF_TYPE(InteractableObjectData)

public:
    static void Describe(TypeBuilder<InteractableObjectData>& t);

    /// Damage value of a thrown object; a throw hurts only by pushing, so nothing applies it.
    float damage = 0.0f;
    /// Size of the throw impulse, N·s.
    float throwForceAmount = 10.0f;
    /// Speed (units per second) below which the flight is over and the object only settles.
    float maxVelocityToHit = 2.0f;
};

}  // namespace gf
