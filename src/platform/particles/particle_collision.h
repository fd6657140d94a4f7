// How particles meet the physics world, kept to one small interface so the physics facility
// (or a test) can answer it, and what an effect's node is told of the hits.
#pragma once

#include <cstdint>
#include <span>

#include "platform/math/math.h"

namespace gf {

class Component;
class Node;
class ParticleSystem;

struct SegmentHit {
    /// The collider's component (physics: its Collider) and its node; the node is required.
    Component* collider = nullptr;
    Node* node = nullptr;
    /// World point where the swept sphere first touches the surface, and the surface's outward
    /// unit normal there.
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    /// 0 at `from`, 1 at `to`.
    float fraction = 0.0f;
};

/// A world particles can collide with. Called from the particle phase of the frame, many times
/// a frame: implementations must not allocate and must not call back into the scene.
class ParticleCollisionWorld {
public:
    virtual ~ParticleCollisionWorld() = default;
    /// The first collider on a layer in `layerMask` (bit n for layer n) that a sphere of `radius`
    /// (0: a ray) meets moving from `from` to `to`; false when there is none. Triggers never count.
    virtual bool CastSegment(Vec3 from, Vec3 to, float radius, uint32_t layerMask,
                             SegmentHit& out) const = 0;
};

/// One particle's hit in one step.
struct ParticleCollisionEvent {
    Vec3 intersection{0.0f};
    Vec3 normal{0.0f};
    /// The particle's velocity when it hit (world units per second).
    Vec3 velocity{0.0f};
};

/// Told to every component of an effect's node (OnParticleHit), once per collider per step,
/// with all of that step's hits on that collider. The spans live only during the call.
struct ParticleHit {
    ParticleSystem* effect = nullptr;
    Component* collider = nullptr;
    Node* colliderNode = nullptr;
    std::span<const ParticleCollisionEvent> events;
};

}  // namespace gf
