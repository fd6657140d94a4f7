// A collider: a shape on a node that the physics world collides, triggers and queries.
//
// Without a Rigidbody on its node or an ancestor a collider is static; when its node is moved
// by its transform the collider follows at the next physics step. With a body it moves with
// the body. The collision layer is the node's layer. A disabled collider, or one on an
// inactive node, is out of the world: queries miss it and it gets no notifications.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collision.h"
#include "platform/scene/component.h"

namespace gf {

class PhysicsMaterial;
class Rigidbody;
template <class T>
class TypeBuilder;
struct ColliderState;

/// The shape of a collider in its node's local space, before the node's scale.
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 halfExtents{0.5f};                          // Box
    float radius = 0.5f;                             // Sphere, Capsule
    float height = 2.0f;                             // Capsule: end to end, caps included
    int axis = 1;                                    // Capsule: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;     // Mesh
    const std::vector<uint32_t>* indices = nullptr;  // Mesh: three per triangle
    bool convex = false;  // Mesh: collide as the hull of its vertices (required on a dynamic body)
};

class Collider : public Component {
    GF_TYPE(Collider)
public:
    Collider();
    ~Collider() override;

    /// Offset of the shape from the node's origin, in the node's local space.
    Vec3 center{0.0f};
    /// A trigger reports overlaps (entered / stayed / left) and blocks nothing.
    bool isTrigger = false;
    /// nullptr: the default friction 0.6 and no bounce.
    PhysicsMaterial* material = nullptr;

    static void Describe(TypeBuilder<Collider>& t);

    /// Switches trigger / solid now; writing `isTrigger` directly takes effect at the next step.
    void SetTrigger(bool trigger);
    void SetMaterial(PhysicsMaterial* m);
    /// The body this collider moves with (on its node or an ancestor), or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// In the physics world now (enabled, node active, not destroyed).
    bool inWorld() const;

    /// The point of this collider nearest `point` (world space); `point` itself when inside.
    /// A mesh collider answers with the nearest point of its surface.
    Vec3 ClosestPoint(Vec3 point) const;
    /// The shape in local space; the node's scale applies on top.
    virtual ShapeSpec shape() const = 0;

    void OnEnabled() override;
    void OnDisabled() override;

    /// The facility's own record (opaque outside it); nullptr before the first enable.
    ColliderState* physicsState() const { return state_.get(); }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace gf
