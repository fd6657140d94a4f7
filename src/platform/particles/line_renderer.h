// A line through points (the lightning chain, aim guides): positions, width and colour from
// start to end. Plain state: a renderer draws a ribbon through WorldPosition(0..count-1),
// with WidthAt(f) and ColorAt(f) for f from 0 at the first point to 1 at the last.
#pragma once

#include <span>
#include <vector>

#include "platform/curves/gradient.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/component_list.h"

namespace gf {

template <class T>
class TypeBuilder;

class LineRenderer final : public Component {
    GF_TYPE(LineRenderer)

public:
    static void Describe(TypeBuilder<LineRenderer>& t);
    void OnEnabled() override;
    void OnDisabled() override;

    /// World positions when `useWorldSpace`, else in the node's local space.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    /// Also joins the last point to the first.
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f};
    Color endColor{1.0f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    /// Ignored outside 0..positionCount-1.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points);

    Vec3 WorldPosition(int index) const;
    float WidthAt(float f) const {
        return startWidth + (endWidth - startWidth) * glm::clamp(f, 0.0f, 1.0f);
    }
    Color ColorAt(float f) const {
        return glm::mix(startColor, endColor, glm::clamp(f, 0.0f, 1.0f));
    }

private:
    ListMembership<LineRenderer> membership_;
};

}  // namespace gf
