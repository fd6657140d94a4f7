// Exact closest points on collider shapes, in world space. Used by Collider::ClosestPoint and
// by the sphere overlap query (a sphere touches a shape when the shape's closest point to its
// centre lies within the radius).
#pragma once

#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace gf {

class Node;

/// The point of `shape` on `node` nearest `point`; `point` itself when it is inside (a mesh
/// answers with its surface). The node's world pose and scale apply.
Vec3 ClosestPointOnShape(const ShapeSpec& shape, const Node& node, Vec3 point);

/// Closest point of triangle abc to p.
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

}  // namespace gf
