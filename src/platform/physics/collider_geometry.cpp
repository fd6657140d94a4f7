/*
 * Finds the point of a collider shape nearest a world point. The query is moved into a frame
 * centred on the shape and turned with the node, solved there against scaled sizes, and the result
 * is moved back to world space. Boxes clamp, spheres and capsules push out from a centre or axis,
 * and meshes try their triangles one by one.
 */
#include "platform/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/node.h"

namespace gf {
namespace {

// The shapes are built in the node's rotated frame, scaled: work in that frame, unscaled.
struct Frame {
    // World position of the shape's centre, its scaled offset included, so a box, sphere or
    // capsule is centred on zero in local coordinates.
    Vec3 origin;
    Quat rotation;
    // Only a shift and a rotation, so lengths are the same in both frames and can be compared with
    // scaled radii.
    Vec3 ToLocal(Vec3 p) const { return glm::inverse(rotation) * (p - origin); }
    Vec3 ToWorld(Vec3 p) const { return origin + rotation * p; }
};

Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length yields its start; a capsule whose straight part has shrunk to nothing
    // relies on this.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

}  // namespace

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so
    // the result lies 4/16 along ab, at (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // What is left projects inside the face; b and c get their normalised weights and a takes the
    // rest.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vec3 ClosestPointOnShape(const ShapeSpec& shape, const Node& node, Vec3 point) {
    const Vec3 scale = node.lossyScale();
    const Vec3 absScale = glm::abs(scale);
    const Quat rotation = node.rotation();
    // The offset uses the signed scale, so a mirrored node mirrors it, while sizes use the
    // absolute scale.
    const Frame f{node.position() + rotation * (shape.center * scale), rotation};
    const Vec3 p = f.ToLocal(point);
    switch (shape.kind) {
        case ShapeSpec::Kind::Box: {
            const Vec3 h = shape.halfExtents * absScale;
            return f.ToWorld(glm::clamp(p, -h, h));
        }
        case ShapeSpec::Kind::Sphere: {
            const float r = shape.radius * std::max({absScale.x, absScale.y, absScale.z});
            const float d = glm::length(p);
            // With a radius of zero or more, d <= r also catches d of 0 before the division.
            return d <= r ? point : f.ToWorld(p * (r / d));
        }
        case ShapeSpec::Kind::Capsule: {
            const int a = std::clamp(shape.axis, 0, 2);
            const float cross = a == 0   ? std::max(absScale.y, absScale.z)
                                : a == 1 ? std::max(absScale.x, absScale.z)
                                         : std::max(absScale.x, absScale.y);
            const float r = shape.radius * cross;
            // Height 2 and radius 0.5 leave 0.5 at scale 1. If a cross axis is scaled by 3, r
            // becomes 1.5 and the half length stops at 0, which makes a sphere.
            const float half = std::max(shape.height * absScale[a] * 0.5f - r, 0.0f);
            Vec3 top(0.0f), bottom(0.0f);
            top[a] = half;
            bottom[a] = -half;
            const Vec3 axisPoint = ClosestOnSegment(p, bottom, top);
            const Vec3 out = p - axisPoint;
            const float d = glm::length(out);
            return d <= r ? point : f.ToWorld(axisPoint + out * (r / d));
        }
        case ShapeSpec::Kind::Mesh: {
            if (!shape.vertices || !shape.indices) return point;
            const auto& v = *shape.vertices;
            const auto& idx = *shape.indices;
            float best = std::numeric_limits<float>::infinity();
            // Stays the answer when no triangle is usable.
            Vec3 bestPoint = point;
            // An incomplete triple at the end of the indices is ignored.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size())
                    continue;
                const Vec3 q = ClosestPointOnTriangle(p, v[idx[i]] * scale, v[idx[i + 1]] * scale,
                                                      v[idx[i + 2]] * scale);
                const float d = glm::dot(q - p, q - p);
                if (d < best) {
                    best = d;
                    bestPoint = f.ToWorld(q);
                }
            }
            return bestPoint;
        }
    }
    return point;
}

}  // namespace gf
