// The particle collision query answered by the physics world's ray and sphere casts. The
// ParticleSimulationSystem uses one of these unless another world is set.
#pragma once

#include "platform/particles/particle_collision.h"

namespace gf {

class PhysicsWorld;

class PhysicsParticleWorld final : public ParticleCollisionWorld {
public:
    explicit PhysicsParticleWorld(const PhysicsWorld* physics = nullptr) : physics_(physics) {}
    void SetPhysics(const PhysicsWorld* physics) { physics_ = physics; }

    /// Triggers are ignored; colliders the particle starts inside are not hit from within.
    bool CastSegment(Vec3 from, Vec3 to, float radius, uint32_t layerMask,
                     SegmentHit& out) const override;

private:
    const PhysicsWorld* physics_;
};

}  // namespace gf
