/*
 * Keeps a node's recent positions in a list, newest first, and brings it up to date once per Step:
 * age, drop the expired, lay a new point, then recompute colour and width. Enabling puts the trail
 * on the simulation system's list and disabling takes it off. Neither clears the points already
 * laid.
 */
#include "platform/particles/trail_renderer.h"

#include <algorithm>

#include "platform/curves/curve_codecs.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time, {0, 3600});
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance, {0, 1000});
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("colorGradient", &TrailRenderer::colorGradient);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("maxPoints", &TrailRenderer::maxPoints, {0, 100000});
    t.Op("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::OnEnabled() {
    points_.reserve(static_cast<size_t>(std::max(1, maxPoints)));
    auto* system = engine().GetSystem<ParticleSimulationSystem>();
    membership_.Join(system ? &system->trailList() : nullptr, this);
}

void TrailRenderer::OnDisabled() {
    membership_.Leave();
}

void TrailRenderer::Step(float dt) {
    const float life = std::max(1e-4f, time);
    // All points age by the same dt and new ones enter at the front, so the oldest is at the back
    // and the trimming below need only look there.
    for (TrailPoint& p : points_) p.age += dt;
    while (!points_.empty() && points_.back().age >= life) points_.pop_back();
    const Vec3 here = node()->position();
    if (emitting &&
        (points_.empty() || glm::distance(points_.front().position, here) >= minVertexDistance)) {
        const size_t cap = static_cast<size_t>(std::max(1, maxPoints));
        // One out and one in: a full list keeps its length, so lowering maxPoints below the
        // current size does not shorten it here.
        if (points_.size() >= cap) points_.pop_back();
        // Few points (tens): shifting them beats a ring buffer's wrap for every reader.
        points_.insert(points_.begin(), TrailPoint{here, 0.0f, Color(1.0f), startWidth});
    }
    for (TrailPoint& p : points_) {
        const float t = p.age / life;
        p.color = colorGradient.Evaluate(t);
        // With widths 0.2 and 0 and a life of 0.3, a point aged 0.15 has t 0.5 and width 0.1.
        p.width = startWidth + (endWidth - startWidth) * t;
    }
}

GF_REGISTER(TrailRenderer)

}  // namespace gf
