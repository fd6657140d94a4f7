/*
 * Passes the particle simulation's results on to the render batch as billboards and trails. Feed
 * goes through the particle effects, then the node trails, then the line renderers, skipping
 * entries that are null or not active and enabled. Every polyline is gathered in the shared
 * scratch_ buffer, which is cleared for the next one, so only one can be under construction at a
 * time.
 */
#include "platform/render/effects_draw_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/particles/line_renderer.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/render/render_batch.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"

namespace gf {

GF_REGISTER_SYSTEM(EffectsDrawSystem, system_order::kParticles,
                   [](Engine&) { return std::make_unique<EffectsDrawSystem>(); })

void EffectsDrawSystem::Render(Engine& engine) {
    auto* effects = engine.GetSystem<ParticleSimulationSystem>();
    auto* render = engine.GetSystem<RenderSystem>();
    // Headless runs draw nothing: nothing to hand over.
    if (effects && render && render->drawsPixels()) Feed(*effects, render->batch());
}

void EffectsDrawSystem::Feed(const ParticleSimulationSystem& effects, RenderBatch& batch) {
    // Trails are kept newest first; the batch wants them oldest first, fading toward the start.
    auto trail = [&](std::span<const TrailPoint> points, const Vec3* tip) {
        scratch_.clear();
        for (auto it = points.rbegin(); it != points.rend(); ++it) scratch_.push_back(it->position);
        // The tip is the live position, newer than any stored point, so it goes last and joins the
        // trail to whatever is moving.
        if (tip) scratch_.push_back(*tip);
        // A line needs two points. This also guards back() and front() below: with no stored
        // points the buffer holds at most the tip, and the function has returned.
        if (scratch_.size() < 2) return;
        const TrailPoint& oldest = points.back();
        const TrailPoint& newest = points.front();
        batch.AddTrail(scratch_, oldest.width, newest.width, oldest.color, newest.color);
    };
    for (const ParticleSystem* effect : effects.effects()) {
        if (!effect || !effect->isActiveAndEnabled()) continue;
        const std::span<const Particle> particles = effect->particles();
        for (size_t i = 0; i < particles.size(); ++i) {
            const Particle& p = particles[i];
            batch.AddBillboard(p.worldPosition, Vec2(p.size), p.color);
            const std::span<const TrailPoint> points = effect->Trail(i);
            if (!points.empty()) trail(points, &p.worldPosition);
        }
        // Left trails have no particle to lead to, so they are drawn without a tip.
        for (size_t i = 0; i < effect->leftTrailCount(); ++i) trail(effect->LeftTrail(i), nullptr);
    }
    for (const TrailRenderer* t : effects.trails()) {
        if (!t || !t->isActiveAndEnabled() || t->points().empty()) continue;
        const Vec3 tip = t->node()->position();
        trail(t->points(), &tip);
    }
    for (const LineRenderer* line : effects.lines()) {
        if (!line || !line->isActiveAndEnabled() || line->positionCount() < 2) continue;
        scratch_.clear();
        for (int i = 0; i < line->positionCount(); ++i) scratch_.push_back(line->WorldPosition(i));
        // Repeating the first point closes the loop: three positions become four points and three
        // segments.
        if (line->loop) scratch_.push_back(scratch_.front());
        // Width and colour are sampled at the two ends only; values the line defines in between
        // are not passed on.
        batch.AddTrail(scratch_, line->WidthAt(0.0f), line->WidthAt(1.0f), line->ColorAt(0.0f),
                       line->ColorAt(1.0f));
    }
}

}  // namespace gf
