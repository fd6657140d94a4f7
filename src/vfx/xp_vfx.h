// Pulls the live particles of the particle effect on its node toward a target node: each
// frame every particle closes `speed` × frame time of its distance to the target. The
// experience bar's glow gathers its sparks into the bar with it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;

class XpVfx final : public Component {
    GF_TYPE(XpVfx)

public:
    static void Describe(TypeBuilder<XpVfx>& t);

    // --- settings ----------------------------------------------------------------------------
    /// Where the particles are pulled to.
    Handle<Node> target;
    /// Share of the distance closed per second (clamped to all of it in one frame).
    float speed = 5.0f;

    // --- run-time ----------------------------------------------------------------------------
    /// The effect on the same node.
    Handle<ParticleSystem> ps;
    /// Live particles this frame.
    int32_t numParticlesAlive = 0;

    void OnCreated() override;
    /// After every frame step, before the effect's own step moves the particles on.
    void OnLateFrame() override;

private:
    /// As large as the effect's most particles, made when created: reading allocates nothing.
    std::vector<Particle> m_Particles;
};

}  // namespace gf
