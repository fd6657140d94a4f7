// A gate leaf of a fight area: placed open, it swings shut (local rotation zero) and switches
// its walk blocker on while the area fights, and swings back when the area is cleared.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;

class Ai_Gate final : public Component {
    GF_TYPE(Ai_Gate)

public:
    static void Describe(TypeBuilder<Ai_Gate>& t);

    /// Blocks the way through the gate; on only while the gate is closed.
    Handle<Node> walkBlocker;
    /// The local rotation as placed, degrees: the open pose.
    Vec3 openEuler{0.0f};
};

}  // namespace gf
