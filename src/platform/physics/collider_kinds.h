// The collider shapes: box, sphere, capsule, and a triangle mesh. Sizes are in the node's
// local units; the node's scale applies on top (a sphere takes the largest axis, a capsule
// its radius from the two cross axes).
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"

namespace gf {

class BoxCollider final : public Collider {
    GF_TYPE(BoxCollider)
public:
    /// Full edge lengths.
    Vec3 size{1.0f};
    static void Describe(TypeBuilder<BoxCollider>& t);
    ShapeSpec shape() const override {
        ShapeSpec s;
        s.kind = ShapeSpec::Kind::Box;
        s.center = center;
        s.halfExtents = glm::abs(size) * 0.5f;
        return s;
    }
};

class SphereCollider final : public Collider {
    GF_TYPE(SphereCollider)
public:
    float radius = 0.5f;
    static void Describe(TypeBuilder<SphereCollider>& t);
    ShapeSpec shape() const override {
        ShapeSpec s;
        s.kind = ShapeSpec::Kind::Sphere;
        s.center = center;
        s.radius = std::abs(radius);
        return s;
    }
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
    GF_TYPE(CapsuleCollider)
public:
    float radius = 0.5f;
    /// End to end, caps included; never less than twice the radius.
    float height = 2.0f;
    CapsuleAxis direction = CapsuleAxis::Y;
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    ShapeSpec shape() const override {
        ShapeSpec s;
        s.kind = ShapeSpec::Kind::Capsule;
        s.center = center;
        s.radius = std::abs(radius);
        s.height = std::max(std::abs(height), 2.0f * s.radius);
        s.axis = static_cast<int>(direction);
        return s;
    }
};

/// A triangle mesh given as vertices and index triples. Static and kinematic use collides the
/// triangles; on a dynamic body (or with `convex`) the hull of the vertices is used instead.
class MeshCollider final : public Collider {
    GF_TYPE(MeshCollider)
public:
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    bool convex = false;
    static void Describe(TypeBuilder<MeshCollider>& t);
    ShapeSpec shape() const override {
        ShapeSpec s;
        s.kind = ShapeSpec::Kind::Mesh;
        s.center = center;
        s.vertices = &vertices;
        s.indices = &indices;
        s.convex = convex;
        return s;
    }
    /// Replaces the triangles; the world rebuilds the shape at the next step.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    /// Moves on with every SetMesh.
    uint32_t meshRevision() const { return meshRevision_; }

private:
    uint32_t meshRevision_ = 0;
};

}  // namespace gf
