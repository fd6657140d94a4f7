/*
 * Draws a particle effect's live particles toward a target by rewriting their positions late in
 * each frame. OnCreated finds the effect and sizes one buffer; OnLateFrame copies the live
 * particles into it, shifts them and writes them back.
 */
#include "vfx/xp_vfx.h"

#include <algorithm>
#include <span>

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace gf {

void XpVfx::Describe(TypeBuilder<XpVfx>& t) {
    t.Field("target", &XpVfx::target)
        .Field("speed", &XpVfx::speed, {0.0f, 1000.0f})
        .State("ps", &XpVfx::ps)
        .State("numParticlesAlive", &XpVfx::numParticlesAlive);
}
GF_REGISTER(XpVfx)

void XpVfx::OnCreated() {
    ParticleSystem* effect = node()->GetComponent<ParticleSystem>();
    ps = effect;
    // A negative maximum is raised to 0 first, since the cast would turn it into a huge size.
    m_Particles.resize(effect ? static_cast<size_t>(std::max(0, effect->main.maxParticles)) : 0);
}

void XpVfx::OnLateFrame() {
    ParticleSystem* effect = ps.get();
    const Node* to = target.get();
    if (!effect || !to) {
        numParticlesAlive = 0;
        return;
    }
    const size_t alive = effect->GetParticles(m_Particles);
    numParticlesAlive = static_cast<int32_t>(alive);
    if (alive == 0) return;
    // Particles live in the effect's simulation space; the target is met there.
    const bool local = effect->main.simulationSpace == SimulationSpace::Local;
    const Vec3 goal = local ? node()->InverseTransformPoint(to->position()) : to->position();
    // At speed 5 a 0.02 s frame closes a tenth of the gap, so 10 units become 9, then 8.1. The
    // upper limit of 1 keeps a long frame from overshooting the goal.
    const float pull = std::clamp(speed * time().deltaTime, 0.0f, 1.0f);
    for (size_t i = 0; i < alive; ++i) {
        Particle& p = m_Particles[i];
        p.position += (goal - p.position) * pull;
    }
    // Only the first `alive` entries go back; the rest of the buffer is not from this frame.
    effect->SetParticles(std::span<const Particle>(m_Particles.data(), alive));
}

}  // namespace gf
