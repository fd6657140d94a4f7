// The invisible volume at a gate: the hero's first pass tells the level's bookkeeping, and at an
// area's entrance starts that area's fight. It fires once per level.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Ai_CircleArea;

class Ai_GateTrigger final : public Component {
    GF_TYPE(Ai_GateTrigger)

public:
    static void Describe(TypeBuilder<Ai_GateTrigger>& t);

    void OnTriggerEntered(Collider& other) override;
    /// The hero passed: the area's fight starts (at an entrance) and the bookkeeping moves on
    /// to the next gate; then the trigger's own collider goes off. Once.
    void Pass();

    /// The tag of the hero's worn model, the only thing that passes a gate.
    static constexpr const char* kPlayerTag = "Player";

    /// This trigger sits at an area's entrance and starts `circleArea`'s fight.
    bool enteringAreaGate = false;
    Handle<Ai_CircleArea> circleArea;
    /// Passed once; the collider is off from then on.
    bool spent = false;
};

}  // namespace gf
