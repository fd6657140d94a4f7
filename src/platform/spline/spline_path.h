// A path through control points: a centripetal Catmull-Rom curve (no cusps or loops between
// close points), open or closed into a loop, evaluated by fraction of its length so that
// followers move at an even speed.
//
// Content: {"type": "SplinePath", "points": [{"position": [x, y, z]}, ...], "closed": true}
#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

struct SplinePoint {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float size = 1.0f;
    Color color{1.0f};
};

struct SplineSample {
    Vec3 position{0.0f};
    /// Unit tangent in the direction of increasing fraction.
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float size = 1.0f;
    Color color{1.0f};
};

class SplinePath final : public Component {
    GF_TYPE(SplinePath)

public:
    static void Describe(TypeBuilder<SplinePath>& t);

    /// Point positions are world positions when true, else in this node's local space.
    bool worldSpace = true;

    void SetPoints(std::vector<SplinePoint> points);
    const std::vector<SplinePoint>& points() const { return points_; }
    /// A closed path runs from the last point back to the first.
    void SetClosed(bool closed);
    bool closed() const { return closed_; }

    /// The path at `fraction` of its length (0..1; a closed path wraps any value, an open one
    /// clamps). With fewer than two points: the one point, or this node's position.
    SplineSample Evaluate(double fraction) const;
    Vec3 EvaluatePosition(double fraction) const { return Evaluate(fraction).position; }
    /// World units along the whole path.
    float length() const;

private:
    /// Segment `i` (from point i to i+1) with its four points and knots worked out, to be
    /// read at several parameters: a follower's sample reads two, the arc table 24.
    struct Segment {
        Vec3 p0, p1, p2, p3;
        float t0, t1, t2, t3;
        /// Position at parameter u in 0..1, in point space.
        Vec3 At(float u) const;
    };
    Segment SegmentAt(size_t i) const;
    void Rebuild() const;
    size_t segmentCount() const;
    const SplinePoint& PointAt(long i) const;

    std::vector<SplinePoint> points_;
    bool closed_ = true;
    // Arc-length table, rebuilt lazily after a change: cumulative length at each sample.
    mutable std::vector<float> table_;
    mutable bool dirty_ = true;
    static constexpr int kSamplesPerSegment = 24;
};

}  // namespace gf
