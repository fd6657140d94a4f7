// Particle collisions against a small world of spheres and planes that answers the particle
// collision query the way the physics world does.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "hit_recorder.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "scene_fixture.h"

namespace gf {

/// A sphere (normal unused) or a plane through the node's position (radius unused).
class ShapeCollider final : public Component {
    GF_TYPE(ShapeCollider)

public:
    bool plane = false;
    float radius = 1.0f;
    Vec3 normal{0, 1, 0};
};
GF_REGISTER(ShapeCollider)

GF_REGISTER(HitRecorder)

namespace {

// Solves each shape in closed form for a sphere swept along the segment and keeps the earliest
// touch. The list holds raw pointers, so the shapes' nodes must outlive the casts.
class ShapeWorld final : public ParticleCollisionWorld {
public:
    std::vector<ShapeCollider*> shapes;
    bool CastSegment(Vec3 from, Vec3 to, float radius, uint32_t mask,
                     SegmentHit& out) const override {
        const Vec3 d = to - from;
        // Starts above 1, the largest valid fraction, so the final test returns false when nothing
        // was touched.
        float best = 2.0f;
        for (ShapeCollider* s : shapes) {
            // The node's layer is a bit index: a shape on layer 3 is tested only if the mask holds
            // 8.
            if (!(mask & (1u << s->node()->layer))) continue;
            const Vec3 c = s->node()->position();
            float t = -1.0f;
            Vec3 n;
            if (s->plane) {
                const float denom = glm::dot(d, s->normal);
                if (denom >= 0.0f) continue;  // moving away from or along the plane
                // The centre touches when its height over the plane equals the radius. From height
                // 2 with radius 0 and a segment dropping 4, t = (0 - 2) / -4 = 0.5.
                t = (radius - glm::dot(from - c, s->normal)) / denom;
                n = s->normal;
            } else {
                // Growing the sphere by the particle's radius reduces the sweep to a ray against
                // one sphere. From the origin along z with d = 10, at a sphere of 1.5 centred at
                // 6: a = 100, b = -60, cc = 33.75, disc = 225, t = (60 - 15) / 100 = 0.45, so z =
                // 4.5.
                const float r = s->radius + radius;
                const Vec3 m = from - c;
                const float a = glm::dot(d, d), b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
                const float disc = b * b - a * cc;
                // A zero-length segment would divide by zero below; a negative discriminant means
                // the line misses.
                if (a <= 0.0f || disc < 0.0f) continue;
                t = (-b - std::sqrt(disc)) / a;
                n = glm::normalize(from + d * t - c);
            }
            // A negative t also drops a segment that starts inside a sphere. On a tie the shape
            // added first wins.
            if (t < 0.0f || t > 1.0f || t >= best) continue;
            best = t;
            out.collider = s;
            out.node = s->node();
            out.normal = n;
            // Steps back from the particle's centre by its radius, so the point lies on the
            // surface.
            out.point = from + d * t - n * radius;
            out.fraction = t;
        }
        return best <= 1.0f;
    }
};

struct Range : test::SceneFixture {
    ShapeWorld world;
    ParticleSystem* fx = nullptr;
    HitRecorder* recorder = nullptr;
    Node* target = nullptr;
    Node* wall = nullptr;
    Node* ground = nullptr;

    // Registers the shape with the world as well as the scene; a node spawned without this is
    // never hit by a cast.
    Node* AddShape(const char* name, const char* layer, Vec3 at, bool plane, float radius = 1.0f) {
        Node* n = Spawn(name);
        n->layer = engine().layers().NameToLayer(layer);
        n->SetPosition(at);
        auto* s = n->AddComponent<ShapeCollider>();
        s->plane = plane;
        s->radius = radius;
        world.shapes.push_back(s);
        return n;
    }

    Range() {
        engine().GetSystem<ParticleSimulationSystem>()->SetCollisionWorld(&world);
        // A target on a masked layer straight ahead; an unmasked sphere beside it, which the
        // cone also reaches; the unmasked ground below everything.
        target = AddShape("Target", "Enemy", {0, 0, 6}, false, 1.5f);
        wall = AddShape("Wall", "Env/Blocker", {2.5f, 0.8f, 5}, false, 1.0f);
        ground = AddShape("Ground", "Ground", {0, -0.5f, 0}, true);
        Node* n = Spawn("Gun");
        recorder = n->AddComponent<HitRecorder>();
        fx = n->AddComponent<ParticleSystem>();
        fx->main.playOnAwake = false;
        fx->main.startSpeed = 20.0f;
        fx->main.startLifetime = 2.0f;
        fx->main.gravityModifier = 0.5f;
        fx->main.simulationSpace = SimulationSpace::World;
        fx->shape.angle = 30.0f;
        fx->shape.radius = 0.1f;
        fx->emission.rateOverTime = 0.0f;
        fx->collision.enabled = true;
        fx->collision.collidesWith = {"Enemy"};
        // A hit takes the whole lifetime, so a particle can report only once.
        fx->collision.lifetimeLoss = 1.0f;
        fx->randomSeed = 5;
    }
    // Members are destroyed before the base fixture, so the system must let go of the world first.
    ~Range() { engine().GetSystem<ParticleSimulationSystem>()->SetCollisionWorld(nullptr); }
};

TEST(ParticleCollision, BurstAtAMaskedColliderReportsSurfacePointsAndOutwardNormals) {
    Range r;
    r.fx->Emit(300);
    // One second, half the particles' lifetime: none dies of age, which the closing sum of live
    // particles and events relies on.
    r.Frames(60);
    ASSERT_FALSE(r.recorder->reports.empty());
    size_t events = 0;
    std::map<uint64_t, int> perFrame;
    for (const auto& report : r.recorder->reports) {
        EXPECT_EQ(report.collider, r.target) << "only the layer on the mask is reported";
        // A new frame's counter starts at 0, so a second report in the same frame would make it 2.
        EXPECT_EQ(++perFrame[report.frame], 1) << "one report per collider per step";
        for (const ParticleCollisionEvent& e : report.events) {
            const Vec3 fromCentre = e.intersection - r.target->position();
            EXPECT_NEAR(glm::length(fromCentre), 1.5f, 1e-3f) << "on the surface";
            EXPECT_NEAR(glm::dot(e.normal, glm::normalize(fromCentre)), 1.0f, 1e-4f)
                << "pointing out";
            EXPECT_LT(glm::dot(e.velocity, e.normal), 0.0f) << "moving into it";
        }
        events += report.events.size();
    }
    EXPECT_GT(events, 50u);
    EXPECT_LT(events, 300u) << "the cone also sprays past the target";
    EXPECT_EQ(r.fx->particleCount() + events, 300u) << "each hit particle loses its whole lifetime";
}

TEST(ParticleCollision, UnmaskedCollidersAreFlownThroughUntilAddedToTheMask) {
    Range r;
    r.fx->collision.collidesWith = {"Env/Blocker", "Ground"};
    // Hits cost no life here, so the particles survive to have their heights checked; 90 frames is
    // 1.5 of their 2 seconds.
    r.fx->collision.lifetimeLoss = 0.0f;
    r.fx->Emit(300);
    r.Frames(90);
    std::set<Node*> seen;
    for (const auto& report : r.recorder->reports) seen.insert(report.collider);
    EXPECT_FALSE(seen.contains(r.target));
    EXPECT_TRUE(seen.contains(r.wall));
    EXPECT_TRUE(seen.contains(r.ground));
    for (const Particle& p : r.fx->particles())
        EXPECT_GE(p.worldPosition.y, -0.5f - 1e-3f) << "none falls through";
}

TEST(ParticleCollision, BounceReflectsAndDisabledCollisionIgnoresTheWorld) {
    Range r;
    r.fx->shape.enabled = false;
    r.fx->main.gravityModifier = 0.0f;
    r.fx->collision.lifetimeLoss = 0.0f;
    r.fx->collision.bounce = 1.0f;
    r.fx->Emit(1);
    // At speed 20 the particle covers 10 units in half a second: about 4.5 out to the sphere's
    // near side, then back past the origin.
    r.Frames(30);
    ASSERT_EQ(r.fx->particleCount(), 1u);
    EXPECT_LT(r.fx->particles()[0].velocity.z, -19.0f) << "straight back at full speed";
    EXPECT_LT(r.fx->particles()[0].worldPosition.z, 4.5f);

    Range off;
    // The same cone and target as in the first test, so only the switch can explain the silence.
    off.fx->collision.enabled = false;
    off.fx->Emit(100);
    off.Frames(60);
    EXPECT_TRUE(off.recorder->reports.empty());
}

}  // namespace
}  // namespace gf
