/*
 * Passes a component's settings, velocities and pushes on to the Bullet body that stands for it
 * while it is enabled. Enabling hands the component to the physics world and disabling takes it
 * out; in between, state_ holds the Bullet body and the values it was last given. The setters of
 * kind, gravity and mass store their public field first, so a value set outside the world stays on
 * the component, and touch Bullet only for a body in the world. Velocities, forces and torques are
 * dropped outside it and on kinematic bodies.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/physics/physics_world_impl.h"
#include "platform/reflect/type_builder.h"

namespace gf {
namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world lists bodies by plain pointers to the BodyState that state_ owns, so a body still
    // in it must leave before state_ is freed.
    if (state_ && state_->inWorld && state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass, {0, 1e6});
    t.Field("drag", &Rigidbody::drag, {0, 1e6});
    t.Field("angularDrag", &Rigidbody::angularDrag, {0, 1e6});
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.State("velocity", &Rigidbody::velocity);
    t.State("angularVelocity", &Rigidbody::angularVelocity);
    t.State("isSleeping", &Rigidbody::isSleeping);
    t.Op("SetKinematic", &Rigidbody::SetKinematic);
    t.Op("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnabled() {
    PhysicsOf(engine()).impl_->AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (state_ && state_->world) state_->world->RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Compared with the state, not the field: isKinematic is public, and a direct write to it must
    // not turn this call into a no-op.
    if (!state_ || !state_->inWorld || state_->kinematic == kinematic) return;
    BodyState& b = *state_;
    PhysicsWorldImpl& w = *b.world;
    b.kinematic = kinematic;
    // A mesh collider on the body collides as triangles while kinematic, as a hull while dynamic.
    for (ColliderState* s : b.children)
        if (s->key.hull != w.WantsHull(*s)) {
            w.BuildShape(*s);
            b.dirty = true;
        }
    // Starts from where its node is, at rest.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    // Forces and torques gathered for the next step would otherwise still push the body after the
    // switch.
    b.body->clearForces();
    w.RebuildBody(b);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    if (!state_ || !state_->inWorld || state_->gravity == on) return;
    state_->gravity = on;
    state_->world->ApplyBodyKind(*state_);
}

void Rigidbody::SetMass(float kg) {
    mass = kg;
    if (!state_ || !state_->inWorld) return;
    state_->mass = kg;
    if (!state_->kinematic) state_->world->ApplyBodyKind(*state_);
}

Vec3 Rigidbody::velocity() const {
    return state_ && state_->inWorld ? ToVec3(state_->body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!state_ || !state_->inWorld || state_->kinematic || !Finite(v)) return;
    state_->body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, and setting a velocity alone does not wake it.
    state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return state_ && state_->inWorld ? ToVec3(state_->body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!state_ || !state_->inWorld || state_->kinematic || !Finite(w)) return;
    state_->body->setAngularVelocity(ToBt(w));
    state_->body->activate(true);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (!state_ || !state_->inWorld || state_->kinematic || !Finite(f)) return;
    btRigidBody& body = *state_->body;
    const float m = std::max(state_->mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so an acceleration is multiplied by it first: 3
            // m/s² on 2 kg is passed as 6 N.
            body.applyCentralForce(ToBt(f * m));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(f));
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (!state_ || !state_->inWorld || state_->kinematic || !Finite(t)) return;
    btRigidBody& body = *state_->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration; Bullet keeps the inverse tensor in
            // world axes, so it is inverted back.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * ToBt(t));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(t));
            break;
    }
    body.activate(true);
}

bool Rigidbody::isSleeping() const {
    return state_ && state_->inWorld && !state_->kinematic && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (state_ && state_->inWorld) state_->body->activate(true);
}

GF_REGISTER(Rigidbody)

}  // namespace gf
