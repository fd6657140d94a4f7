/*
 * Registers the physics material with its five fields for reflection and works out the single
 * friction or bounce value that two touching surfaces share.
 */
#include "platform/physics/physics_material.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"

namespace gf {

// The numbers must follow the order of CombineMode, which Combine also relies on for priority.
template <>
struct EnumMembers<CombineMode> {
    static constexpr std::array<std::pair<std::string_view, int>, 4> members{
        {{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}}};
};

void PhysicsMaterial::Describe(TypeBuilder<PhysicsMaterial>& t) {
    t.Field("dynamicFriction", &PhysicsMaterial::dynamicFriction);
    t.Field("staticFriction", &PhysicsMaterial::staticFriction);
    t.Field("bounciness", &PhysicsMaterial::bounciness);
    t.Field("frictionCombine", &PhysicsMaterial::frictionCombine);
    t.Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

// With 0.2 under Average and 0.8 under Multiply, Multiply wins and gives 0.16.
float PhysicsMaterial::Combine(float a, CombineMode ma, float b, CombineMode mb) {
    // The enumeration is ordered by priority, so the larger mode wins.
    switch (std::max(ma, mb)) {
        case CombineMode::Average:
            return 0.5f * (a + b);
        case CombineMode::Minimum:
            return std::min(a, b);
        case CombineMode::Multiply:
            return a * b;
        case CombineMode::Maximum:
            return std::max(a, b);
    }
    // Reached only by a value outside the enumeration, which is averaged.
    return 0.5f * (a + b);
}

GF_REGISTER(PhysicsMaterial)

}  // namespace gf
