// An object lying in the level that the hero picks up, carries at its holding point and throws:
// Resting (kinematic, "Env/Interactable", blocks the hero) → Held ("Projectile") → Flying
// (dynamic, "Projectile") → Settling → Resting again once it has stopped. Only a resting object can
// be picked up: one still flying or settling would be made kinematic in the hand by its settling.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class InteractableObjectData;
class Rigidbody;

class EnvInteractableBase final : public Component {
    GF_TYPE(EnvInteractableBase)

public:
    static void Describe(TypeBuilder<EnvInteractableBase>& t);

    InteractableObjectData* data = nullptr;
    Handle<Rigidbody> rb;
    /// Thrown and not yet at rest.
    bool inFlight = false;
    int throws = 0;

    bool IsResting() const { return !inFlight; }
    /// Taken in hand: no longer a pick-up, so off the pick-up layer. The carrier's movement
    /// check refuses any column holding a pick-up, and this one rides in his own column.
    void OnPickedUp();
    /// Leaves the hand and flies along the hero's forward, slightly upward.
    void OnThrow();

    void OnCreated() override;

    static constexpr float kAngularDrag = 0.01f;
    static constexpr float kUpwardThrow = 0.2f;
    static constexpr float kRestSpeed = 0.01f;

private:
    Routine Settle();
};

}  // namespace gf
