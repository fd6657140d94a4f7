// What the walkable mesh is built from: triangles of the scene's "Ground" colliders, and
// footprints carved out of it ("Env/Blocker" colliders and carving obstacles). World space.
#pragma once

#include <vector>

#include "platform/math/math.h"

namespace gf {

class Scene;
class LayerTable;

struct CarveArea {
    std::vector<Vec3> hull;  // convex footprint, counter-clockwise seen from above, y unused
    float minY = 0.0f;
    float maxY = 0.0f;
};

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three vertex indices each, facing up where they can
    std::vector<CarveArea> carves;
    int groundColliders = 0;

    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
    /// The footprint of these points (their convex hull in x-z) from their lowest to highest y.
    void AddCarve(const std::vector<Vec3>& points);
};

/// The footprint of these points (their convex hull in x-z) from their lowest to highest y;
/// an empty hull when they span no area.
CarveArea FootprintOf(const std::vector<Vec3>& points);

/// Ground and blocker colliders of the scene that are in the physics world (triggers excluded).
void GatherNavGeometry(Scene& scene, const LayerTable& layers, NavGeometry& out);

/// The points that bound a collider's shape, in world space (box corners, mesh vertices, and
/// the corners of a sphere's or capsule's box).
class Collider;
void ColliderCorners(const Collider& c, std::vector<Vec3>& out);

}  // namespace gf
