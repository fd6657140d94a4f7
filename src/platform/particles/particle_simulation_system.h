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

    ComponentList<ParticleSystem>& effectList() { return effects_; }
    ComponentList<TrailRenderer>& trailList() { return trails_; }
    ComponentList<LineRenderer>& lineList() { return lines_; }

    /// What is enabled now, for whoever draws it; entries may be null while a step runs.
    const std::vector<ParticleSystem*>& effects() const { return effects_.items(); }
    const std::vector<TrailRenderer*>& trails() const { return trails_.items(); }
    const std::vector<LineRenderer*>& lines() const { return lines_.items(); }

    /// Live particles over every enabled effect.
    size_t liveParticles() const;

private:
    const ParticleCollisionWorld* world_ = nullptr;
    bool worldChosen_ = false;
    PhysicsParticleWorld physics_;
    ComponentList<ParticleSystem> effects_;
    ComponentList<TrailRenderer> trails_;
    ComponentList<LineRenderer> lines_;
};

}  // namespace gf
