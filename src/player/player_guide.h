// The arrow beside the hero that points at the next goal (the next gate, at the end the
// portal) once the player has left the screen alone for a while with no enemy near.
// The level flow, a layer above, tells it the goal by setting `guideTarget`.
#pragma once

#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class PlayerGuide final : public Singleton<PlayerGuide> {
    GF_TYPE(PlayerGuide)

public:
    static void Describe(TypeBuilder<PlayerGuide>& t);

    /// Where the arrow points: the next gate, then the portal.
    Handle<Node> guideTarget;
};

}  // namespace gf
