// Per-frame cost and heap allocations of the things that move without physics: 300 animated
// nodes with 10 tracks each, 2,000 live tweens, 5,000 live particles colliding with the physics
// world. Each case times its facility's own phase on a steady frame (the scene built and warmed
// up first), and counts heap allocations per frame; the goal is zero.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "platform/animation/anim_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_simulation_system.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_system.h"

namespace gf {
namespace {

/// "Part3": appended rather than `"Part" + to_string`, which GCC 12 warns about at -O3.
std::string Numbered(const char* stem, int n) {
    // The stem is copied into the string first and the number appended in place, so "Part" and 3
    // give "Part3". Animation tracks find their nodes by these names, so the rig and the scene
    // must both build them here.
    std::string s(stem);
    s += std::to_string(n);
    return s;
}

// With the frame time fixed at 1/60 s, the benchmarks pass 0 as real time to Frame and warm-ups
// can be counted in frames: 60 frames are one simulated second.
std::unique_ptr<Engine> MakeEngine() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    return engine;
}

/// Ten parts, each with a position and a rotation track in two clips; a blend space and a
/// cross-fading pair keep every animator busy.
std::string RigController() {
    // Each clip gets ten tracks, one per part: even parts move, odd parts turn. The first and last
    // keys are equal, so a clip ends in the pose it began with; part 2, for example, rises from y
    // 2 to 2.3 at half time and comes back.
    nlohmann::json clips = nlohmann::json::object();
    for (const char* clip : {"Walk", "Run", "Attack"}) {
        nlohmann::json tracks = nlohmann::json::array();
        for (int part = 0; part < 10; ++part) {
            const std::string path = Numbered("Part", part);
            if (part % 2 == 0)
                tracks.push_back(
                    {{"path", path},
                     {"property", "position"},
                     {"keys",
                      {{0, {0, part, 0}}, {0.5, {0.2, part + 0.3, 0}}, {1, {0, part, 0}}}}});
            else
                tracks.push_back({{"path", path},
                                  {"property", "rotation"},
                                  {"keys", {{0, {0, 0, 0}}, {0.5, {30, 10, 0}}, {1, {0, 0, 0}}}}});
        }
        // The event sits at the middle of the one-second clip and passes 1, so a StepCounter's sum
        // is the number of events it received. The function name must match the one registered in
        // StepCounter::Describe.
        clips[clip] = {{"length", 1.0},
                       {"tracks", tracks},
                       {"events", {{{"time", 0.5}, {"function", "OnStep"}, {"int", 1}}}}};
    }
    // Move mixes Walk at 0 and Run at 1 by xValue. The Attack trigger starts a 0.2 fade out of it,
    // and the way back needs no parameter, only the exit time of 0.9, so a triggered animator
    // returns to Move by itself and can be triggered again.
    nlohmann::json c = {
        {"parameters",
         {{{"name", "xValue"}, {"type", "float"}}, {{"name", "Attack"}, {"type", "trigger"}}}},
        {"clips", clips},
        {"states",
         {{{"name", "Move"},
           {"blend",
            {{"x", "xValue"},
             {"motions",
              {{{"clip", "Walk"}, {"position", 0}}, {{"clip", "Run"}, {"position", 1}}}}}}},
          {{"name", "Attack"}, {"clip", "Attack"}}}},
        {"transitions",
         {{{"from", "Move"},
           {"to", "Attack"},
           {"conditions", {{{"parameter", "Attack"}}}},
           {"duration", 0.2}},
          {{"from", "Attack"},
           {"to", "Move"},
           {"hasExitTime", true},
           {"exitTime", 0.9},
           {"duration", 0.2}}}}};
    return c.dump();
}

/// The handler the clips' events call, by name, through the reflection operations.
class StepCounter final : public Component {
    GF_TYPE(StepCounter)

public:
    // Registering the method under its name is what lets a clip event, which holds only the text
    // "OnStep", reach it.
    static void Describe(TypeBuilder<StepCounter>& t) { t.Op("OnStep", &StepCounter::OnStep); }
    int steps = 0;
    void OnStep(int n) { steps += n; }
};

// Everything inside the loop is timed, the SetTrigger calls included, but the allocation window
// covers Animate alone. The rest of the engine's frame runs only in the warm-up.
void BM_Animators300x10Tracks(benchmark::State& state) {
    auto engine = MakeEngine();
    auto* system = engine->GetSystem<AnimationSystem>();
    std::vector<std::string> errors;
    // One controller is parsed and shared by all 300 animators, so the cost of reading JSON stays
    // in the setup.
    const AnimController* controller = system->AddController(
        "bench/rig",
        AnimController::FromJson(nlohmann::json::parse(RigController()), "bench", errors));
    std::vector<Animator*> animators;
    for (int i = 0; i < 300; ++i) {
        Node* n = engine->scene().CreateNode(Numbered("Model", i));
        // The children carry the names used as track paths, Part0 to Part9, and sit directly under
        // the animated node.
        for (int p = 0; p < 10; ++p) engine->scene().CreateNode(Numbered("Part", p), n);
        n->AddComponent<StepCounter>();
        auto* a = n->AddComponent<Animator>();
        a->SetController(controller);
        // Values run from 0.0 to 0.9, so animator 13 gets 0.3 and most of them blend Walk with Run
        // instead of playing one clip.
        a->SetFloat("xValue", (i % 10) / 10.0f);
        animators.push_back(a);
    }
    for (int i = 0; i < 60; ++i) engine->Frame(0.0f);
    uint64_t frames = 0, allocations = 0;
    // Five neighbours are triggered per frame and the index wraps at 300: frame 59 takes animators
    // 295 to 299 and frame 60 starts again at 0. Each animator therefore attacks once in 60
    // frames, long enough for its one-second clip to reach the exit time.
    for (auto _ : state) {
        // A few attacks each frame keep cross-fades and trigger consumption in the measure.
        for (int k = 0; k < 5; ++k)
            animators[(frames * 5 + k) % animators.size()]->SetTrigger("Attack");
        const uint64_t before = bench::AllocationCount();
        system->Animate(*engine);
        allocations += bench::AllocationCount() - before;
        ++frames;
        // Frame is not called in this loop, so the clock is moved on by hand by the same 1/60 s
        // step.
        engine->time().time += 1.0 / 60.0;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["animators"] = 300;
    // The step counters also ran during the 60 warm-up frames, hence the 60 added to the divisor:
    // 600 measured frames are divided as 660.
    int steps = 0;
    for (Animator* a : animators) steps += a->node()->GetComponent<StepCounter>()->steps;
    state.counters["events/frame"] = static_cast<double>(steps) / static_cast<double>(frames + 60);
}
BENCHMARK(BM_Animators300x10Tracks)->Unit(benchmark::kMicrosecond);

void BM_Tweens2000Live(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& tweens = TweenSystem::Of(*engine);
    // Room for 2,048 is asked for before the 1,500 node tweens and 500 value tweens are made, so
    // the full set fits the reservation.
    tweens.Reserve(2048);
    // Sized once and never resized: the value tweens' callbacks hold a reference to it and write
    // by index, 0 to 499.
    std::vector<float> values(500);
    for (int i = 0; i < 1500; ++i) {
        Node* n = engine->scene().CreateNode(Numbered("T", i));
        // Easing values 0 to 30 are cycled while the tween kind cycles by 3. As 31 is no multiple
        // of 3, every kind meets every easing: value 0 falls on a Move at i = 0, a Rotate at 31
        // and a Scale at 62.
        const Ease ease = static_cast<Ease>(i % 31);
        switch (i % 3) {
            case 0:
                // A duration of a million seconds keeps the tween from finishing during the run,
                // so the live count holds.
                tweens.Move(*n, Vec3(i, 1, 2), 1e6f).SetEase(ease);
                break;
            case 1:
                tweens.Rotate(*n, EulerDegrees({0, 90, 0}), 1e6f).SetEase(ease);
                break;
            default:
                tweens.Scale(*n, Vec3(2), 1e6f).SetEase(ease).SetRealTime();
                break;
        }
    }
    for (int i = 0; i < 500; ++i)
        tweens.Value(nullptr, 0.0f, 1.0f, 1e6f, [&values, i](float v) { values[i] = v; })
            .SetEase(Ease::OutQuad);
    for (int i = 0; i < 3; ++i) engine->Frame(0.0f);
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        tweens.Tweens(*engine);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Read after the loop, so tweens that ended or were dropped would show as a figure below
    // 2,000.
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_Tweens2000Live)->Unit(benchmark::kMicrosecond);

/// Counts hits so the dispatch is part of the measure.
class HitCounter final : public Component {
    GF_TYPE(HitCounter)

public:
    uint64_t hits = 0;
    // One call can carry several contacts, so the events are added up, not the calls.
    void OnParticleHit(const ParticleHit& hit) override { hits += hit.events.size(); }
};

void BM_Particles5000WithCollision(benchmark::State& state) {
    auto engine = MakeEngine();
    Scene& scene = engine->scene();
    const int ground = engine->layers().NameToLayer("Ground");
    Node* floor = scene.CreateNode("Ground");
    floor->layer = ground;
    // The box is 1 thick and centred at -0.5, which puts its top face at y = 0.
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 10; ++i) {
        Node* n = scene.CreateNode(Numbered("Fountain", i));
        // Two rows of five, 8 units apart: fountain 7 stands at x 16, z 8. All of them are far
        // inside the 200 x 200 floor.
        n->SetPosition({(i % 5) * 8.0f, 2.0f, (i / 5) * 8.0f});
        n->SetRotation(EulerDegrees({-80, 0, 0}));  // up, so they fall back on the ground
        n->AddComponent<HitCounter>();
        auto* fx = n->AddComponent<ParticleSystem>();
        // The cap lies above the 500 particles that a rate of 250 and a lifetime of 2 s give, so
        // the rate sets the count and not the limit.
        fx->main.maxParticles = 600;
        fx->main.startLifetime = 2.0f;
        fx->main.startSpeed = FloatRange(4.0f, 7.0f);
        fx->main.gravityModifier = 1.0f;
        fx->main.simulationSpace = SimulationSpace::World;
        fx->emission.rateOverTime = 250.0f;  // 500 alive at any time
        fx->shape.angle = 20.0f;
        fx->collision.enabled = true;
        // This must name the floor's layer, or the particles fall through and no collision is
        // measured.
        fx->collision.collidesWith = {"Ground"};
        fx->collision.bounce = 0.4f;
        fx->collision.dampen = 0.1f;
        fx->colorOverLifetime.enabled = true;
        fx->colorOverLifetime.color = Gradient::TwoColor({1, 1, 0, 1}, {1, 0, 0, 0});
        effects.push_back(fx);
    }
    // 180 frames are 3 s, longer than the 2 s lifetime, so births and deaths already balance when
    // measuring starts.
    for (int i = 0; i < 180; ++i) engine->Frame(0.0f);  // fill up to the steady count
    auto* system = engine->GetSystem<ParticleSimulationSystem>();
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        system->Tweens(*engine);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    uint64_t hits = 0;
    for (ParticleSystem* fx : effects) hits += fx->node()->GetComponent<HitCounter>()->hits;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["particles"] = static_cast<double>(system->liveParticles());
    state.counters["hits/frame"] = static_cast<double>(hits) / static_cast<double>(frames);
}
BENCHMARK(BM_Particles5000WithCollision)->Unit(benchmark::kMicrosecond);

}  // namespace

GF_REGISTER(HitCounter)
GF_REGISTER(StepCounter)

}  // namespace gf

BENCHMARK_MAIN();
