// The pull of XpVfx: every live particle of its effect closes speed × frame time of its
// distance to the target each frame, in whichever space the effect simulates.
#include <gtest/gtest.h>

#include "platform/particles/particle_system.h"
#include "platform/scene/node.h"
#include "scene_fixture.h"
#include "vfx/xp_vfx.h"

namespace gf {
namespace {

TEST(XpVfx, LiveParticlesCloseOnTheTargetInEitherSpace) {
    struct Case {
        const char* name;
        SimulationSpace space;
        float speed;
    };
    const Case cases[] = {
        {"world space", SimulationSpace::World, 5.0f},
        {"local space, node moved and scaled", SimulationSpace::Local, 5.0f},
        {"a pull past one frame's whole distance", SimulationSpace::World, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SceneFixture f;
        Node* n = f.Spawn("Glow");
        // Off while it is built, so the effect and the pull come alive with their settings and
        // target already in place.
        n->SetActive(false);
        n->SetPosition(Vec3(2.0f, 1.0f, 0.0f));
        n->SetLocalScale(Vec3(1.0f, 0.5f, 2.0f));
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->main.simulationSpace = c.space;
        ps->main.playOnAwake = false;
        // Without a speed of their own only the pull moves the particles, and ten seconds of life
        // keep each one at the same index in both measurements.
        ps->main.startSpeed = FloatRange(0.0f);
        ps->main.startLifetime = FloatRange(10.0f);
        ps->main.maxParticles = 12;
        ps->emission.rateOverTime = 0.0f;
        ps->shape.shape = EmitShape::Sphere;
        ps->shape.radius = 3.0f;
        auto* pull = n->AddComponent<XpVfx>();
        pull->speed = c.speed;
        Node* target = f.Spawn("Target");
        target->SetPosition(Vec3(-4.0f, 6.0f, 3.0f));
        pull->target = target;
        n->SetActive(true);
        f.Frames(1);
        ps->Emit(20);  // beyond its most: the buffer holds them all the same
        ASSERT_EQ(ps->particleCount(), 12u);
        std::vector<float> before;
        for (const Particle& p : ps->particles())
            before.push_back(glm::distance(p.worldPosition, target->position()));
        f.Frames(1);
        EXPECT_EQ(pull->numParticlesAlive, 12);
        // The share is capped at 1, so a strong pull lands on the target and does not overshoot:
        // 1000/60 is about 16.7, which leaves nothing of the distance.
        const float kept = 1.0f - std::min(c.speed / 60.0f, 1.0f);
        ASSERT_EQ(ps->particleCount(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(glm::distance(ps->particles()[i].worldPosition, target->position()),
                        before[i] * kept, 1e-3f)
                << i;
    }
}

TEST(XpVfx, AnEffectWithoutATargetOrParticlesIsLeftAlone) {
    test::SceneFixture f;
    Node* n = f.Spawn("Glow");
    n->SetActive(false);
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = FloatRange(0.0f);
    ps->main.maxParticles = 4;
    ps->emission.rateOverTime = 0.0f;
    auto* pull = n->AddComponent<XpVfx>();
    n->SetActive(true);
    f.Frames(1);
    EXPECT_EQ(pull->numParticlesAlive, 0);
    ps->Emit(4);
    const Vec3 first = ps->particles()[0].worldPosition;
    f.Frames(1);
    // Four particles are alive now, yet the count stays 0: without a target the pull does not
    // refresh it.
    EXPECT_EQ(pull->numParticlesAlive, 0);
    EXPECT_NEAR(glm::distance(ps->particles()[0].worldPosition, first), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace gf
