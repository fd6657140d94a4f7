// A rigid body: makes its node (and the colliders on it and its descendants) move under the
// physics. Dynamic bodies are simulated and write their pose back to the node after every
// step; kinematic bodies follow their node's transform and push dynamic ones. Units: kg, m,
// m/s, radians/s.
#pragma once

#include <memory>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
struct BodyState;

enum class ForceMode {
    Force,           // N, over the next step
    Acceleration,    // m/s², over the next step, mass ignored
    Impulse,         // N·s, at once
    VelocityChange,  // m/s, at once, mass ignored
};

class Rigidbody final : public Component {
    GF_TYPE(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    /// Linear drag, 1/s: velocity shrinks by 1 / (1 + drag · dt) each step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    static void Describe(TypeBuilder<Rigidbody>& t);

    /// Switches at once; a body made dynamic starts at rest where its node is.
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool on);
    void SetMass(float kg);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// Ignored on a kinematic body, and for non-finite input.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A dynamic body that has come to rest sleeps until something wakes it.
    bool isSleeping() const;
    void WakeUp();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    std::unique_ptr<BodyState> state_;
};

}  // namespace gf
