// What a particle effect's content declares, one struct per module. Live state is in
// ParticleSystem; these stay as authored. Units: seconds, world units, degrees, units/s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/curves/curve.h"
#include "platform/curves/gradient.h"
#include "platform/math/math.h"

namespace gf {

/// A value picked uniformly in [min, max] for each particle; content writes a number or [min, max].
struct FloatRange {
    float min = 0.0f, max = 0.0f;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a range
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

enum class SimulationSpace { Local, World };
enum class EmitShape { Cone, Sphere, Box };

struct ParticleMain {
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    Color startColor{1.0f};
    /// Multiplies world gravity (0, -9.81, 0).
    float gravityModifier = 0.0f;
    /// Local: particles move with the effect's node; World: they stay where they were emitted.
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Live particles beyond this are not emitted; storage is made for this many up front.
    int maxParticles = 1000;
};

struct Burst {
    /// Seconds into the cycle.
    float time = 0.0f;
    int count = 10;
    /// How many times it repeats, `interval` seconds apart.
    int cycles = 1;
    float interval = 0.01f;
};

struct ParticleEmission {
    bool enabled = true;
    /// Particles per second.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
};

struct ParticleShape {
    bool enabled = true;
    /// Cone: along the node's +z from a disc of `radius`, spreading by up to `angle` degrees.
    /// Sphere: from inside `radius`, outward. Box: inside `boxSize` (centred), along +z.
    EmitShape shape = EmitShape::Cone;
    float angle = 25.0f;
    float radius = 1.0f;
    Vec3 boxSize{1.0f};
};

struct ColorOverLifetime {
    bool enabled = false;
    /// Multiplies the start colour, over each particle's age / lifetime.
    Gradient color;
};

struct SizeOverLifetime {
    bool enabled = false;
    /// Multiplies the start size, over age / lifetime (0..1).
    Curve size;
};

struct ParticleTrails {
    bool enabled = false;
    /// Seconds each trail point lives.
    float lifetime = 0.3f;
    /// A new point is laid once the particle is this far from the last one.
    float minVertexDistance = 0.1f;
    /// Points kept per particle; the oldest go first.
    int maxPoints = 16;
    /// Trail width is the particle's size times this.
    float widthMultiplier = 1.0f;
    /// Over each point's age / lifetime (0 at the particle, 1 at the tail).
    Gradient colorOverLifetime;
    /// The trail is also tinted by its particle's colour.
    bool inheritParticleColor = true;
    /// False: a dead particle's trail stays where it was and fades out over its points'
    /// remaining life (a shot's streak outlasting its hit).
    bool dieWithParticles = true;
};

struct ParticleCollision {
    bool enabled = false;
    /// Layer names the particles collide with (content/layers.json).
    std::vector<std::string> collidesWith;
    /// Of the velocity along the normal, the fraction kept (0 stops, 1 bounces fully).
    float bounce = 0.0f;
    /// Fraction of speed lost at each hit.
    float dampen = 0.0f;
    /// Fraction of its lifetime a particle loses at each hit (1 kills it).
    float lifetimeLoss = 0.0f;
    /// World units; the particle is swept as a sphere this big.
    float radius = 0.0f;
    /// Tell the effect's node of hits (OnParticleHit).
    bool sendCollisionMessages = true;
};

}  // namespace gf
