/*
 * Ties a collider component to the physics world: enabling adds it, disabling or destruction
 * removes it, and a new trigger flag or material takes it out and puts it back. The component and
 * the world share a ColliderState record, which tells whether the collider is in the world and
 * which body it belongs to. The Describe functions expose the fields to reflection.
 */
#include "platform/physics/collider.h"

#include "platform/physics/collider_geometry.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/reflect/type_builder.h"

namespace gf {

template <>
struct EnumMembers<CapsuleAxis> {
    // The numbers must stay equal to the enum's values, because CapsuleCollider::shape() casts the
    // direction to the axis index.
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{
        {{"X", 0}, {"Y", 1}, {"Z", 2}}};
};

Node* RaycastHit::node() const {
    return collider ? collider->node() : nullptr;
}

Collider::Collider() = default;

Collider::~Collider() {
    if (state_ && state_->inWorld && state_->world) state_->world->RemoveCollider(*this);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center);
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("material", &Collider::material);
    t.State("inWorld", &Collider::inWorld);
}

void Collider::OnEnabled() {
    // Reached through the engine and not through state_, which is still null before the first
    // enable.
    PhysicsOf(engine()).impl_->AddCollider(*this);
}

void Collider::OnDisabled() {
    if (state_ && state_->world) state_->world->RemoveCollider(*this);
}

bool Collider::inWorld() const {
    return state_ && state_->inWorld;
}

Rigidbody* Collider::attachedRigidbody() const {
    // Out of the world the answer is nullptr, even when a Rigidbody sits on the same node.
    return state_ && state_->inWorld && state_->body ? state_->body->owner : nullptr;
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    // Compared with the flag the world last applied, not with isTrigger: after a direct write of
    // true to isTrigger, SetTrigger(true) still switches at once.
    if (!state_ || !state_->inWorld || state_->trigger == trigger) return;
    // Out and back in: the trigger flag decides between an own object and the body's compound.
    state_->world->RemoveCollider(*this, true);
    state_->world->AddCollider(*this);
}

void Collider::SetMaterial(PhysicsMaterial* m) {
    material = m;
    if (!state_ || !state_->inWorld) return;
    // There is no test for an unchanged material, so each call on a collider in the world costs a
    // removal and an add.
    state_->world->RemoveCollider(*this, true);
    state_->world->AddCollider(*this);
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    if (!node()) return point;
    return ClosestPointOnShape(shape(), *node(), point);
}

// --- the kinds
// ------------------------------------------------------------------------------------

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &SphereCollider::radius, {0, 1e4});
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &CapsuleCollider::radius, {0, 1e4});
    t.Field("height", &CapsuleCollider::height, {0, 1e4});
    t.Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>();
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("indices", &MeshCollider::indices);
    t.Field("convex", &MeshCollider::convex);
}
void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<uint32_t> i) {
    vertices = std::move(v);
    indices = std::move(i);
    // The vectors keep their addresses when refilled, so this count is what shows that the
    // triangles changed. Writing vertices or indices directly does not move it.
    ++meshRevision_;
}

GF_REGISTER(Collider)
GF_REGISTER(BoxCollider)
GF_REGISTER(SphereCollider)
GF_REGISTER(CapsuleCollider)
GF_REGISTER(MeshCollider)

}  // namespace gf
