/*
 * Carries a physics object from pick-up through a throw and back to rest. OnCreated prepares the
 * body, the colliders and the shared data; OnPickedUp changes the layer; OnThrow detaches the
 * node, applies the impulse and starts Settle, which waits for the object to slow down, then
 * freezes it and puts it on the Interactable layer. inFlight is true from the throw until Settle
 * finishes.
 */
#include "weapons/env_interactable_base.h"

#include "framework/layers_mask_handler.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "weapons/interactable_object_data.h"

namespace gf {

void InteractableObjectData::Describe(TypeBuilder<InteractableObjectData>& t) {
    t.Field("damage", &InteractableObjectData::damage, {0, 1e6})
        .Field("throwForceAmount", &InteractableObjectData::throwForceAmount, {0, 1e6})
        .Field("maxVelocityToHit", &InteractableObjectData::maxVelocityToHit, {0, 1e6});
}
GF_REGISTER(InteractableObjectData)

void EnvInteractableBase::Describe(TypeBuilder<EnvInteractableBase>& t) {
    t.State("inFlight", &EnvInteractableBase::inFlight)
        .State("throws", &EnvInteractableBase::throws)
        .Op("OnThrow", &EnvInteractableBase::OnThrow);
}
GF_REGISTER(EnvInteractableBase)

void EnvInteractableBase::OnCreated() {
    Rigidbody* body = node()->GetComponent<Rigidbody>();
    rb = body;
    if (body) body->angularDrag = kAngularDrag;
    Resources& resources = engine().resources();
    PhysicsMaterial* bouncy =
        resources.Load<PhysicsMaterial>("PhysicsMaterial/InteractableObjectBouncy");
    std::vector<Collider*> colliders;
    node()->GetComponentsInChildren(colliders, true);
    // Triggers keep their material, since they only report overlaps and have no contact to bounce
    // from.
    for (Collider* c : colliders)
        if (!c->isTrigger) c->material = bouncy;
    data = resources.Load<InteractableObjectData>("GameData/InteractableObjectDataBase");
}

void EnvInteractableBase::OnPickedUp() {
    // The layer it flies on: projectiles and the hero never touch, so it cannot shove him.
    node()->layer = LayersMaskHandler::Instance()->Projectile;
}

void EnvInteractableBase::OnThrow() {
    Rigidbody* body = rb.get();
    PlayerBrain* brain = PlayerBrain::Existing();
    // Tested before anything changes, so a throw without a body or a hero leaves the parent, the
    // layer and the count as they were.
    if (!body || !brain) return;
    node()->SetParent(nullptr, true);
    LayersMaskHandler* layers = LayersMaskHandler::Instance();
    node()->layer = layers->Projectile;
    // Must come before AddForce, because a kinematic body does not respond to forces.
    body->SetKinematic(false);
    // Without data the impulse is zero and the object simply drops.
    const float force = data ? data->throwForceAmount : 0.0f;
    body->AddForce(force * (brain->GetPlayerForward() + kUpwardThrow * Vec3(0, 1, 0)),
                   ForceMode::Impulse);
    inFlight = true;
    ++throws;
    StartRoutine(Settle());
}

Routine EnvInteractableBase::Settle() {
    // The impulse shows in the velocity only once physics has stepped. Without this wait the speed
    // could still read zero, both loops would end at once and the object would freeze where it was
    // released.
    co_await NextPhysicsStep{};
    const float hitSpeed = data ? data->maxVelocityToHit : 0.0f;
    while (rb && glm::length(rb->velocity()) > hitSpeed) co_await NextFrame{};
    while (rb && glm::length(rb->velocity()) > kRestSpeed) co_await NextFrame{};
    // Undoes the switch made in OnThrow, so the object stays where it came to rest until it is
    // thrown again.
    if (Rigidbody* body = rb.get()) body->SetKinematic(true);
    node()->layer = LayersMaskHandler::Instance()->Interactable;
    inFlight = false;
}

}  // namespace gf
