// What the eagle needs of an enemy it carries off: grab it, fling it, let it vanish.
//
// The eagle calls, in this order: Lifted(claw), SetIsLifted(true), and about 0.4 s later
// Dropped(throw). Lifting takes the enemy out of play at once (it pays its experience and is
// reported dead); dropping lets it fly free and switches it off 0.8 s later.
//
// Implementers are components: find one with `node->GetComponent<ILiftable>()`, and keep a
// Handle to the node (GetTransform) across frames, never the interface pointer.
#pragma once

#include "platform/math/math.h"
#include "platform/routines/routine.h"

namespace gf {

class Node;

class ILiftable {
public:
    virtual ~ILiftable() = default;

    /// Takes the enemy out of play and hangs it from `eagle` (the claw node); `eagle` may be
    /// null, and the enemy then stays where it is.
    virtual void Lifted(Node* eagle) = 0;
    /// The enemy's own scene node.
    virtual Node* GetTransform() const = 0;
    /// Lets go: the enemy leaves any parent, becomes a free physics body and takes the impulse
    /// `dir` (N·s); if it is active it then shrinks away and is switched off.
    virtual void Dropped(Vec3 dir) = 0;
    /// The shrink and switch-off after a drop; started by Dropped on the implementer.
    virtual Routine GetDestroyed() = 0;

    /// Set by the eagle once its claw holds the enemy; never cleared.
    virtual bool isLifted() const = 0;
    virtual void SetIsLifted(bool lifted) = 0;
};

}  // namespace gf
