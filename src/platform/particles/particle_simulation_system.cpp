#include "platform/particles/particle_simulation_system.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/physics/physics_world.h"

namespace gf {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, bool iterating) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (iterating)
        *it = nullptr;  // a hit handler switched an effect off mid-pass
    else
        list.erase(it);
}

}  // namespace

ParticleSimulationSystem::ParticleSimulationSystem(Engine&) {
    effects_.reserve(256);
    trails_.reserve(256);
}

void ParticleSimulationSystem::Add(ParticleSystem* e) {
    AddOnce(effects_, e);
}
void ParticleSimulationSystem::Remove(ParticleSystem* e) {
    RemoveFrom(effects_, e, iterating_);
}
void ParticleSimulationSystem::Add(TrailRenderer* t) {
    AddOnce(trails_, t);
}
void ParticleSimulationSystem::Remove(TrailRenderer* t) {
    RemoveFrom(trails_, t, iterating_);
}

size_t ParticleSimulationSystem::liveParticles() const {
    size_t n = 0;
    for (const ParticleSystem* e : effects_)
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
    iterating_ = true;
    for (size_t i = 0; i < effects_.size(); ++i)
        if (ParticleSystem* e = effects_[i]; e && e->isActiveAndEnabled()) e->Simulate(dt, world_);
    for (size_t i = 0; i < trails_.size(); ++i)
        if (TrailRenderer* t = trails_[i]; t && t->isActiveAndEnabled()) t->Step(dt);
    iterating_ = false;
    std::erase(effects_, nullptr);
    std::erase(trails_, nullptr);
}

GF_REGISTER_SYSTEM(ParticleSimulationSystem, system_order::kParticles,
                   [](Engine& e) { return std::make_unique<ParticleSimulationSystem>(e); })

}  // namespace gf
