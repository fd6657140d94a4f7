// A physics material: friction and bounciness of a surface, and how two surfaces' values are
// combined. A data asset ("PhysicsMaterial/InteractableObjectBouncy" is
// content/data/PhysicsMaterial/InteractableObjectBouncy.json); colliders without one use the
// defaults below.
#pragma once

#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

enum class CombineMode { Average, Minimum, Multiply, Maximum };

class PhysicsMaterial final : public Asset {
    GF_TYPE(PhysicsMaterial)
public:
    /// Friction while sliding, 0 (ice) .. 1 and above.
    float dynamicFriction = 0.6f;
    /// Friction before sliding starts; Bullet has one friction, the larger of the two is used.
    float staticFriction = 0.6f;
    /// 0: no bounce, 1: bounces back with its full speed.
    float bounciness = 0.0f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;

    static void Describe(TypeBuilder<PhysicsMaterial>& t);

    float friction() const {
        return dynamicFriction > staticFriction ? dynamicFriction : staticFriction;
    }
    /// Two surfaces' values under the mode of higher priority (Maximum > Multiply > Minimum >
    /// Average).
    static float Combine(float a, CombineMode ma, float b, CombineMode mb);
};

}  // namespace gf
