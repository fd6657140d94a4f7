// Particle effects told as stories: emission, lifetime, play and stop with child effects,
// colour and size over lifetime, trails, node trails and lines.
#include <gtest/gtest.h>

#include "platform/particles/line_renderer.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/trail_renderer.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/type_info.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Drives particle effects, node trails and lines through a scene and compares counts, positions,
// colours and flags with values worked out by hand. The effect built here neither plays by itself
// nor emits by rate, so particles come only from what a test asks for, and its fixed seed makes
// the random draws repeatable. A test sets fields first, then calls Play or Emit, advances with
// Frames or Simulate at sixty steps a second, and reads the result. The tests of node trails,
// lines and settings read from JSON use a bare scene instead.
struct Fx : test::SceneFixture {
    Node* node = Spawn("Fx");
    ParticleSystem* fx = nullptr;
    Fx() {
        fx = node->AddComponent<ParticleSystem>();
        fx->main.playOnAwake = false;
        fx->main.startLifetime = 1.0f;
        fx->main.startSpeed = 2.0f;
        fx->emission.rateOverTime = 0.0f;
        fx->randomSeed = 99;
    }
};

TEST(Particles, RateAndBurstsEmitTheRightCounts) {
    Fx f;
    f.fx->emission.rateOverTime = 30.0f;
    // The second burst fires 5 at 0.5 s and, as its second cycle, 5 more 0.1 s later.
    f.fx->emission.bursts = {{0.0f, 10, 1, 0.0f}, {0.5f, 5, 2, 0.1f}};
    // Longer than the time simulated, so the play does not come round and fire the bursts again.
    f.fx->main.duration = 2.0f;
    f.fx->Play();
    f.Frames(1);
    EXPECT_EQ(f.fx->particleCount(), 10u)
        << "the burst at 0 fires on the first step; rate gives 0.5";
    f.Simulate(0.75f);  // 46 frames in: 23 from rate, 10 + 5 + 5 from bursts, none dead yet
    EXPECT_EQ(f.fx->particleCount(), 43u);
    EXPECT_TRUE(f.fx->isPlaying());
}

TEST(Particles, ParticlesDieAfterTheirLifetimeAndANonLoopingEffectEnds) {
    Fx f;
    f.fx->main.looping = false;
    f.fx->main.duration = 0.2f;
    f.fx->emission.bursts = {{0.0f, 20, 1, 0.0f}};
    f.fx->Play();
    f.Frames(1);
    EXPECT_EQ(f.fx->particleCount(), 20u);
    // 55 frames in, about 0.92 s: emission ended at 0.2 s, but the particles have a one-second
    // life and are all still there. The next 0.2 s takes them past it.
    f.Simulate(0.9f);
    EXPECT_EQ(f.fx->particleCount(), 20u);
    EXPECT_TRUE(f.fx->isPlaying()) << "playing while its particles live";
    EXPECT_FALSE(f.fx->isEmitting());
    f.Simulate(0.2f);
    EXPECT_EQ(f.fx->particleCount(), 0u);
    EXPECT_FALSE(f.fx->isPlaying());
}

TEST(Particles, PlayStopAndClearReachChildEffects) {
    Fx f;
    Node* childNode = f.Spawn("Sparks", f.node);
    auto* child = childNode->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    child->emission.rateOverTime = 60.0f;
    f.fx->emission.rateOverTime = 60.0f;
    f.fx->Play();
    EXPECT_TRUE(child->isPlaying());
    f.Frames(10);
    // About 10 are due at 60 a second over 10 frames; the loose bound leaves room for rounding.
    EXPECT_GT(child->particleCount(), 5u);
    f.fx->Stop();
    EXPECT_FALSE(f.fx->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    const size_t left = child->particleCount();
    f.Frames(2);
    EXPECT_EQ(child->particleCount(), left) << "stopping keeps the live particles";
    f.fx->Clear();
    // The sum is zero only if Clear emptied the child as well as the parent.
    EXPECT_EQ(f.fx->particleCount() + child->particleCount(), 0u);
    // Passing false starts this effect alone and leaves its children stopped.
    f.fx->Play(false);
    EXPECT_FALSE(child->isPlaying());
}

TEST(Particles, EmitWorksWithoutPlayingAndRespectsMaxParticles) {
    Fx f;
    f.fx->main.maxParticles = 50;
    // The 30 over the limit are dropped, not queued: the count is still 50 a frame later.
    f.fx->Emit(80);
    EXPECT_EQ(f.fx->particleCount(), 50u);
    EXPECT_FALSE(f.fx->isPlaying());
    f.Frames(1);
    EXPECT_EQ(f.fx->particleCount(), 50u) << "emitted particles live without play";
}

// The simulation passes a spent effect by; woken by Play or Emit (its sizes edited while it
// slept) it must go on exactly as an effect stepped every frame by hand does.
TEST(Particles, ASpentEffectSleepsAndWakesAsIfSteppedEveryFrame) {
    struct Case {
        const char* wake;
        void (*act)(ParticleSystem&);
    };
    const Case cases[] = {
        {"Play", [](ParticleSystem& ps) { ps.Play(); }},
        {"Emit", [](ParticleSystem& ps) { ps.Emit(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wake);
        // Both effects share a seed and get the same edits, so any difference comes from one
        // having slept.
        Fx run, byHand;
        byHand.fx->SetEnabled(false);  // off the simulation's list: stepped below
        const float dt = 1.0f / 60.0f;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                run.Frames(1);
                byHand.fx->Simulate(dt, nullptr);
            }
        };
        for (Fx* f : {&run, &byHand}) {
            // The rate has no effect until Play, since Emit alone does not start the effect
            // playing.
            f->fx->emission.rateOverTime = 40.0f;
            f->fx->main.startLifetime = 0.3f;
            f->fx->Emit(3);
        }
        // Half a second against a life of 0.3 s, so the 3 particles are gone well before the wake.
        frames(30);
        ASSERT_EQ(run.fx->particleCount(), 0u);
        EXPECT_TRUE(run.fx->asleep());
        EXPECT_FALSE(run.fx->isPlaying());
        for (Fx* f : {&run, &byHand}) {
            f->fx->trails.enabled = true;
            f->fx->trails.minVertexDistance = 0.0f;
            // Under Play, 12 frames at 40 a second ask for about 8 particles, so the lowered limit
            // comes into play too.
            f->fx->main.maxParticles = 7;
            c.act(*f->fx);
        }
        EXPECT_FALSE(run.fx->asleep());
        frames(12);
        const auto a = run.fx->particles(), b = byHand.fx->particles();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 0u);
        for (size_t i = 0; i < a.size(); ++i) {
            // Exact equality is meant: both sides must do the same arithmetic in the same order,
            // not merely end up close.
            EXPECT_EQ(a[i].worldPosition, b[i].worldPosition);
            EXPECT_EQ(a[i].age, b[i].age);
            ASSERT_EQ(run.fx->Trail(i).size(), byHand.fx->Trail(i).size());
            EXPECT_GT(run.fx->Trail(i).size(), 0u) << "trails switched on while asleep";
        }
        EXPECT_EQ(run.fx->isPlaying(), byHand.fx->isPlaying());
    }
}

TEST(Particles, AnEffectClearedWhilePlayingStillEndsItsPlay) {
    Fx f;
    f.fx->main.looping = false;
    f.fx->main.duration = 0.1f;
    f.fx->emission.bursts = {{0.0f, 5, 1, 0.0f}};
    f.fx->Play();
    // Twice the duration but a fifth of the particles' life, so only the live particles keep the
    // effect playing.
    f.Simulate(0.2f);
    ASSERT_FALSE(f.fx->isEmitting());
    ASSERT_TRUE(f.fx->isPlaying()) << "its particles still live";
    f.fx->Clear();
    // Emitting nothing must neither keep the play alive nor hold off sleep. The step after it is
    // where the play ends.
    f.fx->Emit(0);
    f.Frames(1);
    EXPECT_FALSE(f.fx->isPlaying());
    EXPECT_TRUE(f.fx->asleep());
}

TEST(Particles, MotionFollowsSpeedGravityAndSimulationSpace) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        Fx f;
        f.fx->shape.enabled = false;  // from the node's origin along its +z
        f.fx->main.gravityModifier = 1.0f;
        f.fx->main.simulationSpace = space;
        f.node->SetPosition({1, 0, 0});
        f.fx->Emit(1);
        f.Frames(30);
        // Half a second: 1 unit along z, and 1/2 g t^2 down (stepwise Euler: a little more).
        const Vec3 p = f.fx->particles()[0].worldPosition;
        EXPECT_NEAR(p.z, 1.0f, 1e-3f);
        // The exact fall is 1.226. Thirty steps that add gravity before moving give 9.81 / 3600 *
        // 465 = 1.267, which is within the tolerance.
        EXPECT_NEAR(p.y, -0.5f * 9.81f * 0.25f, 0.05f);
        f.node->SetPosition({5, 0, 0});
        f.Frames(1);
        const float x = f.fx->particles()[0].worldPosition.x;
        // Nothing moves the particle along x, so it sits at 5 if it follows the node and stays at
        // 1 if it was left in the world.
        EXPECT_NEAR(x, space == SimulationSpace::Local ? 5.0f : 1.0f, 1e-4f);
    }
}

TEST(Particles, ShapesPlaceParticlesInsideThem) {
    struct Case {
        EmitShape shape;
        float maxDistance;
    };
    // The box's bound is just over half the diagonal of a unit cube, sqrt(3) / 2 = 0.86603.
    for (const Case c : {Case{EmitShape::Cone, 1.0f}, Case{EmitShape::Sphere, 1.0f},
                         Case{EmitShape::Box, 0.8661f}}) {
        Fx f;
        f.fx->shape.shape = c.shape;
        f.fx->shape.angle = 30.0f;
        // Without speed, and with no frame run, the positions read are the spawn points
        // themselves.
        f.fx->main.startSpeed = 0.0f;
        f.fx->Emit(200);
        for (const Particle& p : f.fx->particles())
            ASSERT_LE(glm::length(p.worldPosition), c.maxDistance + 1e-4f);
        if (c.shape == EmitShape::Cone) {
            // A second effect that keeps its start speed, because a zero velocity has no direction
            // to normalize.
            Fx g;
            g.fx->shape.angle = 30.0f;
            g.fx->Emit(200);
            for (const Particle& p : g.fx->particles()) {
                // For a unit vector, z is the cosine of its angle to the cone's axis.
                const float angle = glm::degrees(std::acos(glm::normalize(p.velocity).z));
                ASSERT_LE(angle, 30.0f + 1e-3f);
            }
        }
    }
}

TEST(Particles, ColourAndSizeOverLifetime) {
    Fx f;
    f.fx->main.startColor = {1, 1, 1, 1};
    f.fx->main.startSize = 2.0f;
    f.fx->colorOverLifetime.enabled = true;
    f.fx->colorOverLifetime.color = Gradient::TwoColor({1, 0, 0, 1}, {0, 0, 1, 0});
    f.fx->sizeOverLifetime.enabled = true;
    f.fx->sizeOverLifetime.size = Curve::Linear(0, 1, 1, 0);
    f.fx->Emit(1);
    // Half of the one-second life: red at alpha 1 and blue at alpha 0 mix to (0.5, 0, 0.5, 0.5),
    // and the size is 2 * 0.5 = 1.
    f.Frames(30);
    const Particle& p = f.fx->particles()[0];
    EXPECT_NEAR(glm::distance(p.color, Color(0.5f, 0, 0.5f, 0.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(p.size, 1.0f, 1e-4f);
}

TEST(Particles, TrailsFollowTheirParticleAndFade) {
    Fx f;
    f.fx->shape.enabled = false;
    f.fx->trails.enabled = true;
    f.fx->trails.lifetime = 0.25f;
    f.fx->trails.minVertexDistance = 0.0f;  // a point each step
    // Above the 15 points that 0.25 s leaves at one a step, so age and not this limit decides the
    // trail's length.
    f.fx->trails.maxPoints = 32;
    f.fx->trails.colorOverLifetime = Gradient::TwoColor({1, 1, 1, 1}, {1, 1, 1, 0});
    f.fx->main.startColor = {0, 1, 0, 1};
    f.fx->Emit(1);
    // Long enough for old points to expire, yet short of the 60 frames after which the particle
    // and its trail would go.
    f.Frames(40);
    auto trail = f.fx->Trail(0);
    ASSERT_EQ(trail.size(), 15u) << "points older than the trail lifetime are gone";
    EXPECT_EQ(trail[0].position, f.fx->particles()[0].worldPosition)
        << "newest first, at the particle";
    for (size_t i = 1; i < trail.size(); ++i) {
        EXPECT_LT(trail[i].position.z, trail[i - 1].position.z);
        EXPECT_LT(trail[i].color.a, trail[i - 1].color.a);
        // The gradient is white and the particle green, so multiplying them keeps green at 1 and
        // takes red to 0.
        EXPECT_EQ(trail[i].color.g, 1.0f);
        EXPECT_EQ(trail[i].color.r, 0.0f) << "tinted by the particle's colour";
    }
    // An index past the last particle gives an empty trail rather than an error.
    EXPECT_TRUE(f.fx->Trail(5).empty());
}

TEST(Particles, ATrailThatOutlivesItsParticleStaysAndFadesOut) {
    for (const bool dies : {true, false}) {
        Fx f;
        f.fx->shape.enabled = false;
        f.fx->main.startLifetime = 0.3f;
        f.fx->trails.enabled = true;
        f.fx->trails.lifetime = 0.5f;
        f.fx->trails.minVertexDistance = 0.0f;
        f.fx->trails.maxPoints = 64;
        f.fx->trails.dieWithParticles = dies;
        f.fx->trails.colorOverLifetime = Gradient::TwoColor({1, 1, 1, 1}, {1, 1, 1, 0});
        f.fx->Emit(1);
        // The particle dies at 0.3 s, so its trail has been on its own for only about 0.05 s here.
        f.Simulate(0.35f);
        ASSERT_EQ(f.fx->particleCount(), 0u);
        if (dies) {
            EXPECT_EQ(f.fx->leftTrailCount(), 0u);
            // What follows concerns trails left behind, and this case has none.
            continue;
        }
        ASSERT_EQ(f.fx->leftTrailCount(), 1u);
        const auto left = f.fx->LeftTrail(0);
        ASSERT_GE(left.size(), 2u);
        EXPECT_NEAR(left[0].position.z, 0.6f, 0.05f) << "where the particle died, 0.3 s at 2/s";
        const float newest = left[0].color.a;
        // At 0.55 s the newest point is about 0.25 s old, half of the trail's lifetime; the next
        // 0.3 s takes it past 0.5 s.
        f.Simulate(0.2f);
        ASSERT_EQ(f.fx->leftTrailCount(), 1u) << "still there half a second after the emission";
        EXPECT_LT(f.fx->LeftTrail(0)[0].color.a, newest) << "fading";
        f.Simulate(0.3f);
        EXPECT_EQ(f.fx->leftTrailCount(), 0u) << "gone once its newest point is a lifetime old";
    }
}

TEST(NodeTrails, RecordTheNodesPathWithWidthAndColour) {
    test::SceneFixture f;
    Node* bullet = f.Spawn("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->colorGradient = Gradient::TwoColor({1, 0, 0, 1}, {1, 0, 0, 0});
    // Each step of 0.1 exceeds the vertex distance, so every frame adds a point, and the 0.5 s
    // lifetime keeps the last 30.
    for (int i = 0; i < 60; ++i) {
        bullet->SetPosition({0, 0, i * 0.1f});
        f.Frames(1);
    }
    auto pts = trail->points();
    ASSERT_EQ(pts.size(), 30u);
    EXPECT_EQ(pts[0].position, bullet->position());
    EXPECT_NEAR(pts[0].width, 0.4f, 1e-6f);
    // The last point is 29 frames old out of 30, so a linear fall leaves a width of 0.4 / 30 =
    // 0.013 and an alpha of 0.033.
    EXPECT_LT(pts.back().width, 0.02f);
    EXPECT_LT(pts.back().color.a, 0.05f);
    bullet->SetPosition({0, 0, 5.92f});  // under the vertex distance: no new point
    f.Frames(1);
    EXPECT_EQ(trail->points()[0].position.z, 5.9f);
    // No new points are added, while the old ones go on ageing and are all gone after 0.6 s.
    trail->emitting = false;
    f.Simulate(0.6f);
    EXPECT_TRUE(trail->points().empty());
}

TEST(Lines, PointsInWorldOrLocalSpace) {
    test::SceneFixture f;
    Node* n = f.Spawn("Chain");
    n->SetPosition({0, 10, 0});
    auto* line = n->AddComponent<LineRenderer>();
    const Vec3 pts[] = {{0, 0, 0}, {1, 0, 0}};
    line->SetPositions(pts);
    // Growing the count makes room for index 2, which must exist before it can be set.
    line->SetPositionCount(3);
    line->SetPosition(2, {2, 1, 0});
    // An index past the end is ignored: it neither grows the line nor changes a point.
    line->SetPosition(7, {9, 9, 9});
    ASSERT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vec3(1, 0, 0));
    // In world space the points are used as given, and the node's height of 10 is not added.
    // Switched to local space, the same point gives 1 + 10 = 11.
    EXPECT_EQ(line->WorldPosition(2), Vec3(2, 1, 0));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(2), Vec3(2, 11, 0));
    line->startWidth = 1.0f;
    line->endWidth = 0.0f;
    // The width runs linearly along the line: 1 at the start, 0 at the end, so 0.75 a quarter of
    // the way.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.75f);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST(ParticleContent, SettingsReadFromFieldsAndErrorsNameTheField) {
    test::SceneFixture f;
    auto* fx = f.Spawn("Fx")->AddComponent<ParticleSystem>();
    const TypeInfo& type = fx->typeInfo();
    // This path opens the error messages, so a content author can find the file as well as the
    // field.
    ReadContext ctx("templates/fx/hit.json");
    const FieldInfo* main = type.FindField("main");
    const FieldInfo* emission = type.FindField("emission");
    const FieldInfo* collision = type.FindField("collision");
    ASSERT_TRUE(main && emission && collision);
    // Fields are read through the type's reflection data, and the array for startSpeed becomes a
    // range from 2 to 4.
    ASSERT_TRUE(main->read(
        *fx, nlohmann::json::parse(R"({"duration": 1, "looping": false, "startSpeed": [2, 4],
        "startColor": [1, 0, 0, 1], "simulationSpace": "World"})"),
        ctx));
    ASSERT_TRUE(emission->read(
        *fx, nlohmann::json::parse(R"({"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]})"),
        ctx));
    ASSERT_TRUE(collision->read(
        *fx, nlohmann::json::parse(R"({"enabled": true, "collidesWith": ["Enemy"]})"), ctx));
    EXPECT_FALSE(fx->main.looping);
    EXPECT_EQ(fx->main.startSpeed.max, 4.0f);
    EXPECT_EQ(fx->main.simulationSpace, SimulationSpace::World);
    ASSERT_EQ(fx->emission.bursts.size(), 1u);
    EXPECT_EQ(fx->emission.bursts[0].count, 30);
    EXPECT_EQ(fx->emission.bursts[0].cycles, 1) << "absent members keep their defaults";
    // A misspelt key makes the read fail instead of being skipped.
    EXPECT_FALSE(main->read(*fx, nlohmann::json::parse(R"({"startSped": 3})"), ctx));
    EXPECT_FALSE(main->read(*fx, nlohmann::json::parse(R"({"startSpeed": [5, 1]})"), ctx));
    // One error for each of the two bad reads; the context is shared, so this also shows that the
    // good reads added none.
    ASSERT_EQ(ctx.errors().size(), 2u);
    EXPECT_NE(ctx.errors()[0].find("templates/fx/hit.json: /startSped: unknown key"),
              std::string::npos)
        << ctx.errors()[0];
    EXPECT_NE(ctx.errors()[1].find("/startSpeed: a range's max is below its min"),
              std::string::npos)
        << ctx.errors()[1];
}

}  // namespace
}  // namespace gf
