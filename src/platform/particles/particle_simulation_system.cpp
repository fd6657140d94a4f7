#include "platform/particles/particle_simulation_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/physics/physics_world.h"

namespace gf {

ParticleSimulationSystem::ParticleSimulationSystem(Engine&) {
    effects_.Reserve(256);
    trails_.Reserve(256);
}

size_t ParticleSimulationSystem::liveParticles() const {
    size_t n = 0;
    for (const ParticleSystem* e : effects_.items())
        if (e) n += e->particleCount();
    return n;
}

void ParticleSimulationSystem::Tweens(Engine& engine) {
    const float dt = engine.time().deltaTime;
    if (!worldChosen_) {
        // Systems are all made before the first frame, so the physics world is found here.
        physics_.SetPhysics(engine.GetSystem<PhysicsWorld>());
        world_ = &physics_;
    }
    // A hit handler may switch effects off mid-pass: the walks leave gaps, closed afterwards.
    effects_.BeginWalk();
    for (size_t i = 0; i < effects_.size(); ++i)
        if (ParticleSystem* e = effects_.items()[i]; e && !e->asleep() && e->isActiveAndEnabled())
            e->Simulate(dt, world_);
    effects_.EndWalk();
    trails_.BeginWalk();
    for (size_t i = 0; i < trails_.size(); ++i)
        if (TrailRenderer* t = trails_.items()[i]; t && t->isActiveAndEnabled()) t->Step(dt);
    trails_.EndWalk();
}

GF_REGISTER_SYSTEM(ParticleSimulationSystem, system_order::kParticles,
                   [](Engine& e) { return std::make_unique<ParticleSimulationSystem>(e); })

}  // namespace gf
