// Keeps its node in the world under a screen widget: `distance` units in front of the main
// camera along the ray through the widget's pivot, turned as the camera is. World things hung
// on it (a particle effect, a mesh) show at that HUD element and keep their place on the
// screen while the camera follows the hero.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;

class WidgetAnchor final : public Component {
    GF_TYPE(WidgetAnchor)

public:
    static void Describe(TypeBuilder<WidgetAnchor>& t);

    /// The widget's node; none: the middle of the screen.
    Handle<Node> widget;
    /// World units in front of the camera.
    float distance = 10.0f;

    /// Moves the node under the widget now; false (and the node left) without a main camera or
    /// a widget laid out on the screen.
    bool Place();

    void OnFirstEnabled() override;
    void OnLateFrame() override;
};

}  // namespace gf
