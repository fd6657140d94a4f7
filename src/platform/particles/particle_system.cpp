/*
 * Runs one particle effect: it emits particles, ages and moves them, bounces them off colliders,
 * lays their trails and reports hits. Simulate drives a step in a fixed order: emission, fading of
 * trails left by dead particles, the particle loop, then hit delivery. Live particles are packed
 * at the front of one array, and trail storage runs parallel to it in blocks of trailCapacity_
 * points, so code that moves a particle must move its block and count too. Allocate sizes this
 * storage, and Simulate repeats it when the settings no longer match. UpdateAsleep decides whether
 * the effect is stepped again.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/particles/particle_codecs.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

namespace {
constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("main", &ParticleSystem::main);
    t.Field("emission", &ParticleSystem::emission);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("trails", &ParticleSystem::trails);
    t.Field("collision", &ParticleSystem::collision);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.State("isPlaying", &ParticleSystem::isPlaying);
    t.State("particleCount", &ParticleSystem::particleCount);
    t.Op("Play", &ParticleSystem::Play);
    t.Op("Stop", &ParticleSystem::Stop);
    t.Op("Clear", &ParticleSystem::Clear);
    t.Op("Emit", &ParticleSystem::Emit);
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnCreated() {
    // Xorshift stays at zero forever once its state is zero, so a zero seed is replaced by a draw
    // whose lower bound is 1.
    rng_ = randomSeed ? randomSeed : static_cast<uint32_t>(random().Range(1, INT_MAX));
    Allocate();
}

void ParticleSystem::OnFirstEnabled() {
    // Child effects are left out because each has its own playOnAwake.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnEnabled() {
    auto* system = engine().GetSystem<ParticleSimulationSystem>();
    membership_.Join(system ? &system->effectList() : nullptr, this);
}

void ParticleSystem::OnDisabled() {
    membership_.Leave();
}

// Sizes storage from the current settings. Particles beyond a lowered limit are dropped and the
// rest live on, but their trails start afresh and left trails vanish. With maxParticles 1000 and
// maxPoints 16, trailPoints_ holds 16000 points.
void ParticleSystem::Allocate() {
    capacity_ = static_cast<size_t>(std::max(0, main.maxParticles));
    trailCapacity_ = trails.enabled ? std::clamp(trails.maxPoints, 1, 1024) : 0;
    if (particles_.size() > capacity_) particles_.resize(capacity_);
    particles_.reserve(capacity_);
    trailPoints_.assign(capacity_ * static_cast<size_t>(trailCapacity_), TrailPoint{});
    trailCounts_.assign(capacity_, 0);
    leftPoints_.assign(trailPoints_.size(), TrailPoint{});
    leftTrails_.clear();
    leftTrails_.reserve(trailCapacity_ > 0 ? capacity_ : 0);
    freeLeftSlots_.reserve(trailCapacity_ > 0 ? capacity_ : 0);
    // Needs both capacities set above, since it hands out one slot number per particle.
    FreeAllLeftSlots();
    // A particle adds at most one hit per step, so room for capacity_ hits keeps the step from
    // allocating here.
    pending_.reserve(capacity_);
    grouped_.reserve(capacity_);
    dispatched_.reserve(capacity_);
}

template <class F>
void ParticleSystem::ForEachEffect(bool withChildren, F&& f) {
    // This effect goes first. The walk then starts at the node's children, so another
    // ParticleSystem on the same node is not reached.
    f(*this);
    if (!withChildren) return;
    // Depth-first over descendants, without gathering them into a list.
    struct Walk {
        static void Down(Node* n, F& fn) {
            for (Node* c : n->children()) {
                for (const auto& comp : c->components())
                    if (!comp->isDestroyed())
                        if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get())) fn(*ps);
                Down(c, fn);
            }
        }
    };
    Walk::Down(node(), f);
}

// An effect that is already emitting is left alone, so a repeated call does not restart its cycle.
// One that has finished emitting but still has live particles starts a new cycle beside them.
void ParticleSystem::Play(bool withChildren) {
    ForEachEffect(withChildren, [](ParticleSystem& ps) {
        if (ps.playing_ && ps.emitting_) return;
        ps.playing_ = ps.emitting_ = true;
        ps.asleep_ = false;
        ps.cycleTime_ = 0.0f;
        ps.emitCarry_ = 0.0f;
    });
}

// isPlaying turns false at once, even with particles still alive. The asleep flag is left as it
// was, so an awake effect keeps being stepped until those are gone.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachEffect(withChildren, [clear](ParticleSystem& ps) {
        ps.playing_ = ps.emitting_ = false;
        if (clear) ps.Clear(false);
    });
}

// Play state, cycle time and undelivered hits are kept, so a playing effect goes on emitting
// afterwards.
void ParticleSystem::Clear(bool withChildren) {
    ForEachEffect(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        ps.leftTrails_.clear();
        ps.FreeAllLeftSlots();
        std::fill(ps.trailCounts_.begin(), ps.trailCounts_.end(), uint16_t{0});
    });
}

void ParticleSystem::Emit(int count) {
    // A sleeping effect is not stepped, so its storage may be older than maxParticles; this brings
    // it up to date first.
    if (capacity_ != static_cast<size_t>(std::max(0, main.maxParticles))) Allocate();
    for (int i = 0; i < count; ++i) EmitOne();
    UpdateAsleep();
}

std::span<const TrailPoint> ParticleSystem::Trail(size_t particle) const {
    if (trailCapacity_ == 0 || particle >= particles_.size()) return {};
    return {trailPoints_.data() + particle * trailCapacity_, trailCounts_[particle]};
}

void ParticleSystem::SetCollisionMask(uint32_t mask) {
    mask_ = mask;
    maskResolved_ = true;
}

// Looks the layer names up once and keeps the result, so later edits to collidesWith are not seen.
// An unknown name is logged and skipped. Layers 0 and 3 give the mask 1 + 8 = 9.
uint32_t ParticleSystem::collisionMask() {
    if (maskResolved_) return mask_;
    maskResolved_ = true;
    mask_ = 0;
    for (const std::string& name : collision.collidesWith) {
        const int layer = engine().layers().NameToLayer(name);
        if (layer < 0)
            log::Error("{}: ParticleSystem collision layer \"{}\" is not defined in layers.json",
                       node()->Path(), name);
        else
            mask_ |= 1u << layer;
    }
    return mask_;
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and each effect repeats itself from its seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is 16777215 /
    // 16777216.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Adds one particle at the end of the array, or nothing when the system is full. With the shape
// off it starts at the node's origin and heads along +z.
void ParticleSystem::EmitOne() {
    if (particles_.size() >= capacity_) return;
    Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        switch (shape.shape) {
            case EmitShape::Cone: {
                // The square root spreads points evenly over the disc's area: a draw of 0.25 lands
                // at half the radius, which encloses a quarter of the area.
                const float u = std::sqrt(Random01()), theta = kTwoPi * Random01();
                // The tilt grows with distance from the centre, so at 25 degrees a particle
                // halfway out leans 12.5. With no radius there is no distance to follow, so the
                // tilt gets its own draw.
                const float spread =
                    glm::radians(shape.angle) * (shape.radius > 0.0f ? u : std::sqrt(Random01()));
                pos = Vec3(std::cos(theta), std::sin(theta), 0.0f) * (shape.radius * u);
                dir = Vec3(std::sin(spread) * std::cos(theta), std::sin(spread) * std::sin(theta),
                           std::cos(spread));
                break;
            }
            case EmitShape::Sphere: {
                Vec3 p(0.0f);
                // Draws points in a cube until one falls inside the unit ball, about half of them
                // do. The limit of 16 bounds the loop.
                for (int tries = 0; tries < 16; ++tries) {
                    p = Vec3(Random01(), Random01(), Random01()) * 2.0f - 1.0f;
                    if (glm::dot(p, p) <= 1.0f) break;
                }
                pos = p * shape.radius;
                // A point almost at the centre has no usable direction, and normalizing it would
                // divide by nearly zero.
                dir = glm::dot(p, p) > 1e-8f ? glm::normalize(p) : Vec3(0, 0, 1);
                break;
            }
            case EmitShape::Box:
                pos = (Vec3(Random01(), Random01(), Random01()) - 0.5f) * shape.boxSize;
                break;
        }
    }
    Particle p;
    const float speed = main.startSpeed.Lerp(Random01());
    // The floor keeps age / lifetime finite when content asks for a lifetime of zero.
    p.lifetime = std::max(1e-4f, main.startLifetime.Lerp(Random01()));
    p.startSize = p.size = main.startSize.Lerp(Random01());
    p.startColor = p.color = main.startColor;
    const Node* n = node();
    if (main.simulationSpace == SimulationSpace::Local) {
        p.position = pos;
        p.velocity = dir * speed;
        p.worldPosition = n->TransformPoint(pos);
    } else {
        p.position = p.worldPosition = n->TransformPoint(pos);
        p.velocity = n->TransformDirection(dir) * speed;
    }
    // Colour and size are taken at age 0 now, so a particle read before its first step already
    // looks right.
    if (colorOverLifetime.enabled) p.color = p.startColor * colorOverLifetime.color.Evaluate(0.0f);
    if (sizeOverLifetime.enabled) p.size = p.startSize * sizeOverLifetime.size.Evaluate(0.0f);
    // Kill leaves the old count behind in a vacated slot; without this reset the new particle
    // would inherit a stranger's trail.
    trailCounts_[particles_.size()] = 0;
    particles_.push_back(p);
}

void ParticleSystem::FreeAllLeftSlots() {
    freeLeftSlots_.clear();
    if (trailCapacity_ == 0) return;
    // Pushed from high to low, so taking from the back gives slot 0 first.
    for (size_t slot = capacity_; slot-- > 0;) freeLeftSlots_.push_back(slot);
}

// Removes particle i by moving the last one into its place, so order is not kept and index i then
// means another particle. If trails outlive their particles, a trail of two or more points is
// first copied into a free slot of its own.
void ParticleSystem::Kill(size_t i) {
    // With as many trails fading as the system has particles, this one goes with its particle.
    if (!trails.dieWithParticles && trailCapacity_ > 0 && trailCounts_[i] > 1 &&
        !freeLeftSlots_.empty()) {
        // This copy has to come before the move below, which overwrites block i and the particle
        // whose colour becomes the tint.
        const size_t cap = static_cast<size_t>(trailCapacity_);
        const size_t slot = freeLeftSlots_.back();
        freeLeftSlots_.pop_back();
        std::copy_n(trailPoints_.begin() + static_cast<std::ptrdiff_t>(i * cap), trailCounts_[i],
                    leftPoints_.begin() + static_cast<std::ptrdiff_t>(slot * cap));
        leftTrails_.push_back({slot, trailCounts_[i], particles_[i].color});
    }
    const size_t last = particles_.size() - 1;
    if (i != last) {
        particles_[i] = particles_[last];
        if (trailCapacity_ > 0) {
            std::copy_n(trailPoints_.begin() + last * trailCapacity_, trailCounts_[last],
                        trailPoints_.begin() + i * trailCapacity_);
            trailCounts_[i] = trailCounts_[last];
        }
    }
    particles_.pop_back();
}

// Puts the particle's current position at index 0 and shifts the older points back by one. In a
// full trail of 16, keep is 15 and the oldest point falls off. Needs trailCapacity_ of at least 1.
void ParticleSystem::AddTrailPoint(size_t i) {
    TrailPoint* slot = trailPoints_.data() + i * trailCapacity_;
    uint16_t& count = trailCounts_[i];
    const int keep = std::min<int>(count, trailCapacity_ - 1);
    // Source and target overlap towards higher indices, so the copy must run from the back.
    std::copy_backward(slot, slot + keep, slot + keep + 1);
    slot[0] = {particles_[i].worldPosition, 0.0f, particles_[i].color,
               particles_[i].size * trails.widthMultiplier};
    count = static_cast<uint16_t>(keep + 1);
}

// Points are ordered newest to oldest, so expired ones can be trimmed from the end alone. An
// emptied trail gets a new point at once, however little the particle has moved.
void ParticleSystem::UpdateTrail(size_t i, float dt) {
    TrailPoint* slot = trailPoints_.data() + i * trailCapacity_;
    uint16_t& count = trailCounts_[i];
    const Particle& p = particles_[i];
    const float life = std::max(1e-4f, trails.lifetime);
    for (int k = 0; k < count; ++k) slot[k].age += dt;
    while (count > 0 && slot[count - 1].age >= life) --count;
    if (count == 0 || glm::distance(slot[0].position, p.worldPosition) >= trails.minVertexDistance)
        AddTrailPoint(i);
    // Colours and widths are redone for the whole trail each step, because they follow both the
    // points' ages and the particle's present colour and size.
    for (int k = 0; k < count; ++k) {
        Color c = trails.colorOverLifetime.Evaluate(slot[k].age / life);
        if (trails.inheritParticleColor) c *= p.color;
        slot[k].color = c;
        slot[k].width = p.size * trails.widthMultiplier;
    }
}

void ParticleSystem::AgeLeftTrails(float dt) {
    const float life = std::max(1e-4f, trails.lifetime);
    const size_t cap = static_cast<size_t>(trailCapacity_);
    for (size_t i = 0; i < leftTrails_.size();) {
        DeadTrail& left = leftTrails_[i];
        TrailPoint* points = leftPoints_.data() + left.slot * cap;
        for (uint16_t k = 0; k < left.count; ++k) points[k].age += dt;
        while (left.count > 0 && points[left.count - 1].age >= life) --left.count;
        // One point cannot form a segment, so the trail ends here. The slot is returned first
        // because the next line overwrites the entry that left refers to.
        if (left.count < 2) {
            freeLeftSlots_.push_back(left.slot);
            leftTrails_[i] = leftTrails_.back();
            leftTrails_.pop_back();
            continue;
        }
        for (uint16_t k = 0; k < left.count; ++k) {
            points[k].color = trails.colorOverLifetime.Evaluate(points[k].age / life);
            if (trails.inheritParticleColor) points[k].color *= left.tint;
        }
        ++i;
    }
}

// Sweeps the particle from its previous world position to the new one. On a hit it stops at the
// surface, and the rest of that step's motion is dropped.
void ParticleSystem::Collide(size_t i, Vec3 fromWorld, const ParticleCollisionWorld& world) {
    Particle& p = particles_[i];
    SegmentHit hit;
    if (!world.CastSegment(fromWorld, p.worldPosition, collision.radius, collisionMask(), hit) ||
        !hit.node)
        return;
    const Node* n = node();
    const bool local = main.simulationSpace == SimulationSpace::Local;
    // Local velocities are in the node's axes while the hit normal is in world axes, so the bounce
    // is worked out in world space and turned back at the end.
    const Quat toWorld = local ? n->rotation() : Quat(1, 0, 0, 0);
    Vec3 v = toWorld * p.velocity;
    // The reported velocity is the one before the bounce. Ids are stored instead of pointers
    // because a handler may destroy the collider before its turn comes.
    if (collision.sendCollisionMessages)
        pending_.push_back({hit.collider ? hit.collider->id() : hit.node->id(),
                            hit.node->id(),
                            {hit.point, hit.normal, v}});
    // Bounce off the surface: keep the sliding part, reflect and scale the part along the normal.
    const Vec3 along = hit.normal * glm::dot(v, hit.normal);
    // With v (3, -4, 0), normal (0, 1, 0), bounce 0.5 and dampen 0.1, along is (0, -4, 0) and the
    // result is (3, 2, 0) * 0.9 = (2.7, 1.8, 0).
    v = (v - along - along * collision.bounce) * (1.0f - collision.dampen);
    // The small extra gap keeps the next sweep from starting in contact with the same surface.
    const Vec3 rest = hit.point + hit.normal * (collision.radius + 1e-3f);
    p.worldPosition = rest;
    p.position = local ? n->InverseTransformPoint(rest) : rest;
    p.velocity = local ? glm::inverse(toWorld) * v : v;
    // A lifetime of 5 with a loss of 0.2 ages the particle by 1 second. If that passes its
    // lifetime, the age check of the next step removes it.
    p.age += collision.lifetimeLoss * p.lifetime;
}

// Gathers the step's hits by collider, in order of first hit. Hits on A, B, A make one call with
// two events for A, then one with a single event for B.
void ParticleSystem::DispatchHits() {
    if (pending_.empty()) return;
    dispatched_.assign(pending_.size(), 0);
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (dispatched_[i]) continue;
        grouped_.clear();
        for (size_t j = i; j < pending_.size(); ++j)
            if (!dispatched_[j] && pending_[j].collider == pending_[i].collider) {
                grouped_.push_back(pending_[j].event);
                dispatched_[j] = 1;
            }
        auto* colliderNode = static_cast<Node*>(Object::Resolve(pending_[i].colliderNode));
        if (!colliderNode) continue;  // destroyed by an earlier handler this step
        Object* collider = Object::Resolve(pending_[i].collider);
        // Collide stores the node's id when the hit named no collider component, so equal objects
        // here mean there is no component to pass on.
        ParticleHit hit{this,
                        collider == colliderNode ? nullptr : static_cast<Component*>(collider),
                        colliderNode, grouped_};
        Node* self = node();
        // The size is read again on each turn because a handler may change the node's component
        // list.
        for (size_t c = 0; c < self->components().size(); ++c) {
            Component* comp = self->components()[c].get();
            if (!comp->isDestroyed() && comp->isActiveAndEnabled()) comp->OnParticleHit(hit);
        }
    }
    pending_.clear();
}

// Advances the effect by dt. Storage is checked against the settings first, since the code below
// indexes by both capacities. A step with dt of zero emits nothing.
void ParticleSystem::Simulate(float dt, const ParticleCollisionWorld* world) {
    if (capacity_ != static_cast<size_t>(std::max(0, main.maxParticles)) ||
        trailCapacity_ != (trails.enabled ? std::clamp(trails.maxPoints, 1, 1024) : 0))
        Allocate();
    if (emitting_ && dt > 0.0f) {
        const float from = cycleTime_;
        cycleTime_ += dt;
        auto bursts = [&](float lo, float hi) {
            for (const Burst& b : emission.bursts)
                for (int c = 0; c < std::max(1, b.cycles); ++c) {
                    // The window includes its start but not its end, so a burst on the border of
                    // two steps fires once. Time 0 with 3 cycles 0.5 apart fires at 0, 0.5 and 1.
                    const float at = b.time + c * b.interval;
                    if (at >= lo && at < hi) Emit(b.count);
                }
        };
        if (emission.enabled) {
            // The fraction is carried over: at 10 per second and dt 0.016 each step adds 0.16, so
            // the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += emission.rateOverTime * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            for (int i = 0; i < n; ++i) EmitOne();
            bursts(from, std::min(cycleTime_, main.duration));
        }
        if (cycleTime_ >= main.duration) {
            if (main.looping && main.duration > 0.0f) {
                // With a duration of 5, a time of 5.01 wraps to 0.01, and the call below fires
                // bursts at the new cycle's start that the next window would miss.
                cycleTime_ = std::fmod(cycleTime_ - main.duration, main.duration);
                if (emission.enabled) bursts(0.0f, cycleTime_);
            } else {
                emitting_ = false;
                cycleTime_ = main.duration;
            }
        }
    }

    // Most effects of a level sit pooled and spent: nothing to age, move or report.
    if (particles_.empty() && leftTrails_.empty() && pending_.empty()) {
        if (!emitting_) playing_ = false;
        UpdateAsleep();
        return;
    }
    // Done before the particle loop, so trails left by this step's deaths begin to fade in the
    // next one.
    if (!leftTrails_.empty()) AgeLeftTrails(dt);
    Node* n = node();
    const bool local = main.simulationSpace == SimulationSpace::Local;
    // Local particles move in the node's axes, so gravity is turned into them and still pulls down
    // in the world when the node is tilted.
    const Vec3 gravity =
        (local ? glm::inverse(n->rotation()) * kGravity : kGravity) * main.gravityModifier;
    const bool collide = collision.enabled && world;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            Kill(i);  // the last particle, not yet stepped, takes this slot
            continue;
        }
        // This is last step's world position, so for local particles the sweep also covers the
        // node's own movement.
        const Vec3 before = p.worldPosition;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.worldPosition = local ? n->TransformPoint(p.position) : p.position;
        if (collide) Collide(i, before, *world);
        // Taken after Collide, which may have raised the age.
        const float t = p.age / p.lifetime;
        p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(t)
                                            : p.startColor;
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(t)
                                          : p.startSize;
        // Comes after colour and size, which the trail copies from the particle.
        if (trailCapacity_ > 0) UpdateTrail(i, dt);
        ++i;
    }
    // Handlers may emit into or clear this effect, so they run once the loop over particles_ is
    // done.
    DispatchHits();
    if (!emitting_ && particles_.empty()) playing_ = false;
    UpdateAsleep();
}

size_t ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

// Matches particles by index, so call it before a step or Clear reorders or removes any. Age,
// lifetime and start values stay as they are, and the next step recomputes colour and size from
// those start values.
void ParticleSystem::SetParticles(std::span<const Particle> in) {
    const size_t n = std::min(in.size(), particles_.size());
    const bool local = main.simulationSpace == SimulationSpace::Local;
    const Node* n0 = node();
    for (size_t i = 0; i < n; ++i) {
        Particle& p = particles_[i];
        const Particle& from = in[i];
        p.position = from.position;
        p.velocity = from.velocity;
        p.color = from.color;
        p.size = from.size;
        p.worldPosition = local ? n0->TransformPoint(p.position) : p.position;
    }
}

GF_REGISTER(ParticleSystem)

}  // namespace gf
