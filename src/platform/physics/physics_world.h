// The physics facility: a Bullet world behind the Collider and Rigidbody components, the
// queries the game asks (overlap, casts), and the trigger and contact notifications.
//
// One fixed step (FrameSystem::PhysicsStep) runs as named phases:
//   sync      nodes moved by their transform move their colliders and kinematic bodies;
//             changed shapes, layers and trigger flags are rebuilt
//   simulate  Bullet advances dynamic bodies by the fixed step
//   write     dynamic bodies write their pose back to their nodes
//   collect   touching pairs are gathered and compared with the last step's
//   dispatch  left, entered, stayed and collision notifications go out in a fixed order
//
// Order of notifications within a step: every "left", then every "entered", then every
// "stayed", then every collision; within each kind by pair, ordered by the two colliders'
// creation order. For each pair the lower collider's node hears first, then the other's;
// on a node the components hear in their order. Notifications only go to components that are
// active and enabled, and a collider taken out of the world (disabled, node deactivated,
// destroyed) during the dispatch gets no further notifications and causes none.
//
// Pairs: two colliders interact only when their layers collide (LayerTable matrix) and at
// least one of them belongs to a Rigidbody; solid contacts (collisions) need a dynamic body.
// Trigger-to-trigger overlaps are reported like any other trigger overlap.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/frame_system.h"
#include "platform/math/math.h"
#include "platform/physics/collision.h"

namespace gf {

class Collider;
class Engine;
struct PhysicsWorldImpl;

struct PhysicsStats {
    int colliders = 0;           // in the world
    int bodies = 0;              // dynamic and kinematic
    int touchingPairs = 0;       // trigger and contact pairs after the last step
    uint64_t notifications = 0;  // hook calls made since start
};

class PhysicsWorld final : public FrameSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    const char* name() const override { return "physics"; }
    void PhysicsStep(Engine& engine, float fixedDeltaTime) override;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // --- queries -----------------------------------------------------------------------------
    // Queries see the world as of the last step plus every collider added, removed or switched
    // since; moves by transform count from the next step (OverlapSphere already sees moves of up
    // to half a unit, as it tests shapes where their nodes are now). None of them allocates. Bad
    // input (a radius <= 0, a zero or non-finite direction or position, an empty buffer) finds
    // nothing.

    /// Colliders whose shape touches the sphere, on a layer in `mask`, written to `results` in
    /// creation order; returns how many were written (at most results.size(): the rest are
    /// not seen).
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results,
                      uint32_t mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Include) const;

    /// One of several overlaps around one centre (OverlapSpheres): its radius and buffer in,
    /// how many it found out.
    struct SphereOverlap {
        float radius = 0.0f;
        std::span<Collider*> results;
        int count = 0;
    };
    /// Each query gets exactly what OverlapSphere(center, radius, results, mask, triggers)
    /// would give it, but each collider's shape is tested once for all of them: two finders
    /// that look around the same spot at two ranges pay for one.
    void OverlapSpheres(Vec3 center, std::span<SphereOverlap> queries, uint32_t mask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Include) const;

    /// The nearest collider along the ray within `maxDistance` (kUnlimited: none). Colliders
    /// that contain the origin are not hit from inside.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 uint32_t mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) const;

    /// Sweeps a sphere along `direction` from `origin`; the first collider it touches. Colliders
    /// the sphere already overlaps at the start are not reported.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                    float maxDistance = kUnlimited, uint32_t mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Include) const;

    /// Applies every transform, layer, shape and trigger edit now instead of at the next step,
    /// for queries that must see a collider moved or resized this frame.
    void SyncTransforms();

    /// Casts run to this distance when asked for no limit.
    static constexpr float kUnlimitedCastDistance = 10000.0f;

    PhysicsStats stats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class MeshCollider;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

/// The engine's physics world (every engine has one).
PhysicsWorld& PhysicsOf(Engine& engine);

}  // namespace gf
