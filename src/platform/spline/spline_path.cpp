/*
 * Turns control points into a smooth curve that can be read by distance travelled. Changes to the
 * points or the closed flag through the setters only mark the arc-length table dirty; the next
 * length or Evaluate call rebuilds it. Evaluate looks the wanted distance up in that table,
 * converts it to a segment and a parameter, and reads the curve there. Normal, size and colour are
 * blended between the segment's two end points by the same parameter.
 */
#include "platform/spline/spline_path.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/struct_codec.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

template <>
struct StructFields<SplinePoint> {
    using S = SplinePoint;
    static constexpr auto fields =
        std::make_tuple(Member("position", &S::position), Member("normal", &S::normal),
                        Member("size", &S::size), Member("color", &S::color));
};

void SplinePath::Describe(TypeBuilder<SplinePath>& t) {
    t.Field("points", &SplinePath::points_);
    t.Field("closed", &SplinePath::closed_);
    t.Field("worldSpace", &SplinePath::worldSpace);
    t.State("length", &SplinePath::length);
}

void SplinePath::SetPoints(std::vector<SplinePoint> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void SplinePath::SetClosed(bool closed) {
    closed_ = closed;
    dirty_ = true;
}

// Four points make four segments when closed, the last one leading back to point 0, and three when
// open.
size_t SplinePath::segmentCount() const {
    if (points_.size() < 2) return 0;
    return closed_ ? points_.size() : points_.size() - 1;
}

const SplinePoint& SplinePath::PointAt(long i) const {
    const long n = static_cast<long>(points_.size());
    // The remainder of a negative index is negative in C++, so n is added before the second one:
    // with four points, -1 becomes 3.
    if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
    return points_[static_cast<size_t>(std::clamp(i, 0L, n - 1))];
}

SplinePath::Segment SplinePath::SegmentAt(size_t seg) const {
    const long i = static_cast<long>(seg);
    Segment s;
    s.p1 = PointAt(i).position;
    s.p2 = PointAt(i + 1).position;
    // Open ends get a mirrored phantom neighbour so the curve starts and ends on its points.
    s.p0 = !closed_ && i == 0 ? 2.0f * s.p1 - s.p2 : PointAt(i - 1).position;
    s.p3 = !closed_ && i + 2 >= static_cast<long>(points_.size()) ? 2.0f * s.p2 - s.p1
                                                                  : PointAt(i + 2).position;
    // Centripetal parameterisation (Barry and Goldman's pyramid), knots spaced by sqrt(distance).
    auto knot = [](Vec3 a, Vec3 b) { return std::max(1e-4f, std::sqrt(glm::distance(a, b))); };
    s.t0 = 0.0f;
    // Coincident points would give equal knots and make At divide by zero; the minimum gap of 1e-4
    // keeps neighbouring knots apart.
    s.t1 = s.t0 + knot(s.p0, s.p1);
    s.t2 = s.t1 + knot(s.p1, s.p2);
    s.t3 = s.t2 + knot(s.p2, s.p3);
    return s;
}

// Three rounds of linear blends narrow four points to one. At u = 0 the blends reduce to p1 and at
// u = 1 to p2, so neighbouring segments meet at their shared point.
Vec3 SplinePath::Segment::At(float u) const {
    const float t = t1 + (t2 - t1) * u;
    const Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    const Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    const Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    const Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    const Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

void SplinePath::Rebuild() const {
    dirty_ = false;
    table_.clear();
    const size_t segs = segmentCount();
    if (segs == 0) return;
    // One entry for the start plus 24 per segment: four closed points give 97. Entry k belongs to
    // curve parameter k / 24 counted in segments, which is how Evaluate gets back from an entry to
    // a place on the curve.
    table_.reserve(segs * kSamplesPerSegment + 1);
    table_.push_back(0.0f);
    Vec3 prev = SegmentAt(0).At(0.0f);
    for (size_t s = 0; s < segs; ++s) {
        const Segment segment = SegmentAt(s);
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = segment.At(static_cast<float>(k) / kSamplesPerSegment);
            table_.push_back(table_.back() + glm::distance(prev, p));
            prev = p;
        }
    }
}

float SplinePath::length() const {
    if (dirty_) Rebuild();
    return table_.empty() ? 0.0f : table_.back();
}

SplineSample SplinePath::Evaluate(double fraction) const {
    if (dirty_) Rebuild();
    SplineSample out;
    const Node* n = node();
    if (points_.empty()) {
        out.position = n ? n->position() : Vec3(0.0f);
        return out;
    }
    size_t seg = 0;
    float u = 0.0f;
    if (points_.size() >= 2) {
        double f = closed_ ? fraction - std::floor(fraction) : std::clamp(fraction, 0.0, 1.0);
        const float total = table_.back();
        const float d = static_cast<float>(f) * total;
        // The sample whose span holds distance d, then linear within it.
        const auto it = std::upper_bound(table_.begin(), table_.end(), d);
        // At the full distance upper_bound returns the end, so the index is held to the last
        // entry; the lower bound of 1 keeps k - 1 valid.
        size_t k = static_cast<size_t>(
            std::clamp<long>(it - table_.begin(), 1, static_cast<long>(table_.size()) - 1));
        const float span = table_[k] - table_[k - 1];
        const float within = span > 0.0f ? (d - table_[k - 1]) / span : 0.0f;
        const float sample = static_cast<float>(k - 1) + within;
        // With three open points, a distance halfway between entries 30 and 31 gives sample 30.5,
        // hence segment 1 and u of about 0.27. The very end gives sample 48, which would be
        // segment 2, so it is held to segment 1 with u = 1.
        seg = std::min(static_cast<size_t>(sample / kSamplesPerSegment), segmentCount() - 1);
        u = std::clamp(sample / kSamplesPerSegment - static_cast<float>(seg), 0.0f, 1.0f);
        const Segment segment = SegmentAt(seg);
        out.position = segment.At(u);
        // The tangent is a small finite difference, taken backwards near u = 1 so that it stays
        // inside the segment. If the two positions all but coincide, the default direction stays.
        const float du = 1e-3f;
        const Vec3 ahead = u + du <= 1.0f ? segment.At(u + du) : out.position;
        const Vec3 behind = u + du <= 1.0f ? out.position : segment.At(u - du);
        if (glm::distance(ahead, behind) > 1e-7f) out.direction = glm::normalize(ahead - behind);
    } else {
        out.position = points_[0].position;
    }
    const SplinePoint& a = PointAt(static_cast<long>(seg));
    const SplinePoint& b = points_.size() >= 2 ? PointAt(static_cast<long>(seg) + 1) : a;
    // Opposite normals cancel halfway between two points; the tiny upward term leaves something to
    // normalise.
    out.normal = glm::normalize(glm::mix(a.normal, b.normal, u) + Vec3(0, 1e-6f, 0));
    out.size = a.size + (b.size - a.size) * u;
    out.color = glm::mix(a.color, b.color, u);
    if (!worldSpace && n) {
        out.position = n->TransformPoint(out.position);
        out.direction = n->TransformDirection(out.direction);
        out.normal = n->TransformDirection(out.normal);
    }
    return out;
}

GF_REGISTER(SplinePath)

}  // namespace gf
