// A particle effect on a node, simulated headless; a renderer reads its particles and trails.
//
// Reading the state (once per frame, after the particle phase):
//   for (const Particle& p : effect.particles())  -> p.worldPosition, p.color, p.size (world units)
//   effect.Trail(i)  -> the trail of particle i as TrailPoints, newest (at the particle) first
// The spans stay valid until the next simulation step or Play/Stop/Clear/Emit call.
//
// Child effects: ParticleSystems on descendant nodes. Play, Stop and Clear reach them too
// (withChildren); Emit and the counts are this effect's own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/math.h"
#include "platform/particles/particle_collision.h"
#include "platform/particles/particle_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/component_list.h"

namespace gf {

template <class T>
class TypeBuilder;
class ParticleSimulationSystem;

struct Particle {
    /// In simulation space (the node's local space, or world); renderers use `worldPosition`.
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Vec3 worldPosition{0.0f};
    Color color{1.0f};
    Color startColor{1.0f};
    float size = 1.0f;
    float startSize = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

struct TrailPoint {
    Vec3 position{0.0f};  // world
    float age = 0.0f;     // seconds
    Color color{1.0f};
    float width = 0.0f;  // world units
};

class ParticleSystem final : public Component {
    GF_TYPE(ParticleSystem)

private:
    // First, beside the component's own flags: the simulation asks it of every enabled effect
    // each frame, and most of a level's effects sit pooled and spent.
    bool asleep_ = true;

public:
    static void Describe(TypeBuilder<ParticleSystem>& t);
    ParticleSystem();
    ~ParticleSystem() override;

    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;
    ParticleTrails trails;
    ParticleCollision collision;
    /// Seeds this effect's own generator; 0 takes one from the scene's.
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    /// Ends emission; with `clear` the live particles go too, else they live out their lifetime.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (started or not), up to maxParticles.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }
    std::span<const TrailPoint> Trail(size_t particle) const;
    /// Copies up to out.size() live particles into `out`; returns how many.
    size_t GetParticles(std::span<Particle> out) const;
    /// Writes particles read by GetParticles back over the first in.size() live ones (extra
    /// ones are ignored): their simulation-space position and velocity, colour and size. The
    /// world positions follow the new positions at once.
    void SetParticles(std::span<const Particle> in);
    /// The trails dead particles left behind (`trails.dieWithParticles` false), newest point
    /// first, each fading until its last point is gone.
    size_t leftTrailCount() const { return leftTrails_.size(); }
    std::span<const TrailPoint> LeftTrail(size_t i) const {
        return {leftPoints_.data() + leftTrails_[i].slot * static_cast<size_t>(trailCapacity_),
                leftTrails_[i].count};
    }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    /// Overrides the layer names of `collision.collidesWith` (bit n for layer n).
    void SetCollisionMask(uint32_t mask);

    /// One step of `dt` seconds; the ParticleSimulationSystem calls this each frame.
    void Simulate(float dt, const ParticleCollisionWorld* world);
    /// Not emitting and nothing alive, fading or waiting to be told: a step would do nothing
    /// (its sizes are checked again when it wakes), so the simulation passes it by.
    bool asleep() const { return asleep_; }

    void OnCreated() override;
    void OnFirstEnabled() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct PendingHit {
        ObjectId collider;
        ObjectId colliderNode;
        ParticleCollisionEvent event;
    };

    template <class F>
    void ForEachEffect(bool withChildren, F&& f);
    void Allocate();
    void EmitOne();
    float Random01();
    void Kill(size_t index);
    void AddTrailPoint(size_t index);
    void UpdateTrail(size_t index, float dt);
    void AgeLeftTrails(float dt);
    void Collide(size_t index, Vec3 fromWorld, const ParticleCollisionWorld& world);
    void DispatchHits();
    // Still playing with nothing alive (cleared, say) it takes one more step, which ends the
    // play.
    void UpdateAsleep() {
        asleep_ = !playing_ && !emitting_ && particles_.empty() && leftTrails_.empty() &&
                  pending_.empty();
    }
    uint32_t collisionMask();

    std::vector<Particle> particles_;
    std::vector<TrailPoint> trailPoints_;  // maxPoints per particle slot
    std::vector<uint16_t> trailCounts_;
    // A dead particle's trail fades where it was left, in a slot of its own among as many as
    // the system has particles, made when the system is sized: a bullet's death allocates
    // nothing.
    struct DeadTrail {
        size_t slot = 0;
        uint16_t count = 0;
        Color tint{1.0f};  // the particle's colour when it died
    };
    std::vector<DeadTrail> leftTrails_;
    std::vector<TrailPoint> leftPoints_;  // maxPoints per slot
    std::vector<size_t> freeLeftSlots_;
    void FreeAllLeftSlots();
    std::vector<PendingHit> pending_;
    std::vector<ParticleCollisionEvent> grouped_;
    std::vector<uint8_t> dispatched_;
    size_t capacity_ = 0;
    int trailCapacity_ = 0;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool maskResolved_ = false;
    uint32_t mask_ = 0;
    uint32_t rng_ = 1;
    ListMembership<ParticleSystem> membership_;
};

}  // namespace gf
