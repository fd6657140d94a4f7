/*
 * Turns a scene's colliders into the input of the navigation mesh: triangles for ground, and flat
 * convex footprints with a height range for what blocks it. GatherNavGeometry reduces each
 * collider to world-space points through ColliderCorners, then sends them down one of two paths,
 * AddCarve for blockers or AddTriangle for ground. Both append to the same NavGeometry, so what it
 * already held stays.
 */
#include "platform/navigation/nav_geometry.h"

#include <algorithm>

#include "platform/layers/layer_table.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

// Andrew's monotone chain on x-z; counter-clockwise seen from above (+y).
std::vector<Vec3> HullXZ(std::vector<Vec3> p) {
    std::sort(p.begin(), p.end(),
              [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    // One or two points come back as they are, too few to enclose an area; FootprintOf turns them
    // into an empty hull.
    if (p.size() < 3) return p;
    auto cross = [](Vec3 o, Vec3 a, Vec3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> h(2 * p.size());
    size_t k = 0;
    // A turn of zero is popped too, which drops duplicates and points along an edge: the eight
    // corners of an upright box leave four.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

void BoxCorners(const Node& node, Vec3 center, Vec3 half, std::vector<Vec3>& out) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out.push_back(node.TransformPoint(center + s * half));
    }
}

void AddBoxTriangles(const std::vector<Vec3>& c, NavGeometry& g) {
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        g.AddTriangle(c[f[0]], c[f[1]], c[f[2]]);
        g.AddTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

}  // namespace

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    // Recast walks on triangles whose normal points up; single-sided meshes may come either way.
    if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
    // Read before the vertices go in: with 9 floats stored, base is 3 and the new triangle is 3,
    // 4, 5. Triangles do not share vertices here.
    const int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

CarveArea FootprintOf(const std::vector<Vec3>& points) {
    CarveArea area;
    if (points.empty()) return area;
    area.minY = points[0].y;
    area.maxY = points[0].y;
    for (Vec3 p : points) {
        area.minY = std::min(area.minY, p.y);
        area.maxY = std::max(area.maxY, p.y);
    }
    area.hull = HullXZ(points);
    // Collinear points leave a hull of two; clearing it gives callers one test for no area.
    if (area.hull.size() < 3) area.hull.clear();
    return area;
}

void NavGeometry::AddCarve(const std::vector<Vec3>& points) {
    CarveArea area = FootprintOf(points);
    if (!area.hull.empty()) carves.push_back(std::move(area));
}

void ColliderCorners(const Collider& c, std::vector<Vec3>& out) {
    const ShapeSpec s = c.shape();
    const Node& node = *c.node();
    switch (s.kind) {
        case ShapeSpec::Kind::Box:
            BoxCorners(node, s.center, s.halfExtents, out);
            break;
        case ShapeSpec::Kind::Sphere:
            BoxCorners(node, s.center, Vec3(s.radius), out);
            break;
        case ShapeSpec::Kind::Capsule: {
            Vec3 half(s.radius);
            // The clamp keeps the axis a valid index; radius 0.5, height 2 and axis 1 give half
            // extents of 0.5, 1, 0.5.
            half[std::clamp(s.axis, 0, 2)] = s.height * 0.5f;
            BoxCorners(node, s.center, half, out);
            break;
        }
        case ShapeSpec::Kind::Mesh:
            // One point per vertex, in order, because GatherNavGeometry looks these up by the
            // mesh's own indices.
            for (Vec3 v : *s.vertices) out.push_back(node.TransformPoint(s.center + v));
            break;
    }
}

void GatherNavGeometry(Scene& scene, const LayerTable& layers, NavGeometry& out) {
    const int ground = layers.NameToLayer("Ground");
    const int blocker = layers.NameToLayer("Env/Blocker");
    std::vector<Collider*> colliders;
    scene.FindComponents(colliders);
    std::vector<Vec3> corners;
    for (Collider* c : colliders) {
        if (!c->inWorld() || c->isTrigger) continue;
        const int layer = c->node()->layer;
        if (layer != ground && layer != blocker) continue;
        corners.clear();
        ColliderCorners(*c, corners);
        if (layer == blocker) {
            out.AddCarve(corners);
            continue;
        }
        ++out.groundColliders;
        const ShapeSpec s = c->shape();
        if (s.kind == ShapeSpec::Kind::Mesh) {
            const auto& idx = *s.indices;
            // A trailing incomplete triple is ignored, and a triangle with an index past the
            // vertices is left out.
            for (size_t i = 0; i + 2 < idx.size(); i += 3)
                if (idx[i] < corners.size() && idx[i + 1] < corners.size() &&
                    idx[i + 2] < corners.size())
                    out.AddTriangle(corners[idx[i]], corners[idx[i + 1]], corners[idx[i + 2]]);
        } else {
            // Spheres and capsules come here too and count as their boxes, flat top included.
            AddBoxTriangles(corners, out);
        }
    }
}

}  // namespace gf
