// The same story as particle_collision_test.cpp, against the engine's physics world: with no
// other world set, particles collide through the physics casts.
#include <gtest/gtest.h>

#include <map>

#include "hit_recorder.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Fires one burst of particles at two spheres on different layers and checks what the hit recorder
// on the same node receives. PlaceSphere gives each sphere its layer, position and radius; one
// step later the cone is played for 60 frames, and the recorded reports are compared with the
// target's geometry and with the number of particles left alive.
SphereCollider* PlaceSphere(test::SceneFixture& f, const char* name, const char* layer, Vec3 at,
                            float radius) {
    Node* n = f.Spawn(name);
    n->layer = f.engine().layers().NameToLayer(layer);
    n->SetPosition(at);
    auto* c = n->AddComponent<SphereCollider>();
    c->radius = radius;
    return c;
}

TEST(PhysicsParticleCollision, HitsOnTheMaskedLayerOnlyWithSurfacePointsAndOutwardNormals) {
    test::SceneFixture f;
    SphereCollider* target = PlaceSphere(f, "Target", "Enemy", {0, 0, 6}, 1.5f);
    PlaceSphere(f, "Blocker", "Env/Blocker", {2.5f, 0.8f, 5}, 1.0f);
    f.Frames(1);  // the colliders join the world in the next physics step

    Node* gun = f.Spawn("Gun");
    auto* recorder = gun->AddComponent<HitRecorder>();
    auto* fx = gun->AddComponent<ParticleSystem>();
    fx->main.playOnAwake = false;
    fx->main.startSpeed = 20.0f;
    fx->main.simulationSpace = SimulationSpace::World;
    fx->shape.angle = 30.0f;
    fx->shape.radius = 0.1f;
    fx->emission.rateOverTime = 0.0f;
    fx->emission.bursts = {{0.0f, 300, 1, 0.0f}};
    fx->collision.enabled = true;
    // The blocker's layer is left out, so a hit on it would show as a report naming the wrong
    // node.
    fx->collision.collidesWith = {"Enemy"};
    fx->collision.lifetimeLoss = 1.0f;
    fx->randomSeed = 5;
    fx->Play();
    f.Frames(60);

    ASSERT_FALSE(recorder->reports.empty());
    std::map<uint64_t, int> perFrame;
    size_t events = 0;
    for (const auto& report : recorder->reports) {
        ASSERT_EQ(report.collider, target->node());
        EXPECT_EQ(report.colliderComponent, target) << "the hit names the Collider";
        EXPECT_EQ(++perFrame[report.frame], 1);
        for (const ParticleCollisionEvent& e : report.events) {
            const Vec3 out = e.intersection - target->node()->position();
            EXPECT_NEAR(glm::length(out), 1.5f, 0.02f);
            // A dot product of 0.995 allows the normal to lean about 5.7 degrees from the true
            // radius.
            EXPECT_GT(glm::dot(e.normal, glm::normalize(out)), 0.995f)
                << "within Bullet's cast precision";
        }
        events += report.events.size();
    }
    EXPECT_GT(events, 50u);
    // A lifetime loss of 1 ends a particle at its first hit, so each of the 300 is either still
    // alive or counted in exactly one event.
    EXPECT_EQ(fx->particleCount() + events, 300u);
}

}  // namespace
}  // namespace gf
