// Steps every enabled ParticleSystem and TrailRenderer once a frame, in the Tweens phase after
// the tween system (so effects see where tweens and late-frame steps put their nodes), on
// scaled game time. Particle hits are told to the effects' nodes during that step.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/particles/physics_particle_world.h"
#include "platform/scene/component_list.h"

namespace gf {

class Engine;
class ParticleCollisionWorld;
class ParticleSystem;
class TrailRenderer;
class LineRenderer;

class ParticleSimulationSystem final : public FrameSystem {
public:
    explicit ParticleSimulationSystem(Engine& engine);
    const char* name() const override { return "Particles"; }
    void Tweens(Engine& engine) override;

    /// The world particles collide with: by default the engine's physics world (its casts);
    /// another one (not owned, cleared before it dies) replaces it, null turns collision off.
    void SetCollisionWorld(const ParticleCollisionWorld* world) {
        world_ = world;
        worldChosen_ = true;
    }
    /// Back to the engine's physics world.
    void UsePhysicsWorld() { worldChosen_ = false; }
    const ParticleCollisionWorld* collisionWorld() const { return world_; }

    void Add(ParticleSystem* effect);
    void Remove(ParticleSystem* effect);
    void Add(TrailRenderer* trail);
    void Remove(TrailRenderer* trail);
    ComponentList<LineRenderer>& lineList() { return lines_; }

    /// What is enabled now, for whoever draws it; entries may be null while a step runs.
    const std::vector<ParticleSystem*>& effects() const { return effects_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    const std::vector<LineRenderer*>& lines() const { return lines_.items(); }

    /// Live particles over every enabled effect.
    size_t liveParticles() const;

private:
    const ParticleCollisionWorld* world_ = nullptr;
    bool worldChosen_ = false;
    PhysicsParticleWorld physics_;
    std::vector<ParticleSystem*> effects_;
    std::vector<TrailRenderer*> trails_;
    ComponentList<LineRenderer> lines_;
    bool iterating_ = false;
};

}  // namespace gf
