// The closed path the strip's slots circle: a spline through the positions of the point nodes,
// in order, closed into a loop. The points are laid out in the strip's reference pixels (y
// down), so the slots that follow the path move across the screen.
//
// Content: on a node with a SplinePath, which this fills when created.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;

class UI_PowerUpPath final : public Component {
    GF_TYPE(UI_PowerUpPath)

public:
    static void Describe(TypeBuilder<UI_PowerUpPath>& t);

    /// The control points, in order round the loop (setting).
    std::vector<Handle<Node>> pathPoints;

    void OnCreated() override;
};

}  // namespace gf
