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

    /// This trigger sits at an area's entrance and starts `circleArea`'s fight.
    bool enteringAreaGate = false;
    Handle<Ai_CircleArea> circleArea;
};

}  // namespace gf
