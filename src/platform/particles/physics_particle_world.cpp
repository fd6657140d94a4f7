/*
 * Turns a particle's move between two points into one physics cast and reports the hit as a share
 * of that move.
 */
#include "platform/particles/physics_particle_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace gf {

bool PhysicsParticleWorld::CastSegment(Vec3 from, Vec3 to, float radius, uint32_t layerMask,
                                       SegmentHit& out) const {
    if (!physics_) return false;
    const Vec3 d = to - from;
    const float length = glm::length(d);
    // Negated so that a NaN length is refused as well; the divisions by length below rely on this.
    if (!(length > 1e-6f)) return false;
    const Vec3 dir = d / length;
    RaycastHit hit;
    const bool found =
        radius > 0.0f
            ? physics_->SphereCast(from, radius, dir, hit, length, layerMask, QueryTriggers::Ignore)
            : physics_->Raycast(from, dir, hit, length, layerMask, QueryTriggers::Ignore);
    if (!found || !hit.collider) return false;
    out.collider = hit.collider;
    out.node = hit.node();
    out.point = hit.point;
    out.normal = hit.normal;
    // A hit 1.5 units along a 6 unit segment gives 0.25.
    out.fraction = hit.distance / length;
    return out.node != nullptr;
}

}  // namespace gf
