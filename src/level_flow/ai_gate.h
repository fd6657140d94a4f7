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

    /// Keeps the pose as placed (the open pose) and switches the blocker off, so the walkable
    /// mesh built at level load has no gate cut out of it.
    void OnCreated() override;

    /// Blocker on, swings to the closed pose (local rotation zero).
    void Close();
    /// Blocker off, swings back to the pose as placed.
    void Open();

    /// Seconds of a swing.
    static constexpr float kSwingSeconds = 0.25f;

    /// Blocks the way through the gate; on only while the gate is closed.
    Handle<Node> walkBlocker;
    /// The local rotation as placed, degrees: the open pose.
    Vec3 openEuler{0.0f};
    bool closed = false;
};

}  // namespace gf
