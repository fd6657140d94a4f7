// A steady frame of the hero in the practice range with 60 extra target dummies in range
// (more than the target finder's 50-slot buffer): running on the joystick, facing and aiming at
// two targets, shooting, the movement step's casts. Counts heap allocations per frame; the
// target search itself must allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "enemies/enemy_damage_collider.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_kinds.h"
#include "platform/scene/scene.h"
#include "platform/widgets/joystick.h"
#include "weapons/target_dummy.h"
#include "weapons/target_finder.h"

namespace gf {
namespace {

// The hero's practice range (the arena without its enemies) with 60 extra colliders on the
// "Enemy" layer in front of the hero; `dummies` makes them damageable target dummies.
std::unique_ptr<Engine> ArenaWith60Extras(bool dummies) {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    engine->LoadSceneNow(std::string_view("dev/hero_range"));
    Scene& scene = engine->scene();
    const int enemy = engine->layers().NameToLayer("Enemy");
    for (int i = 0; i < 60; ++i) {
        Node* n = scene.CreateNode("Extra" + std::to_string(i));
        n->layer = enemy;
        n->SetPosition(Vec3(-6.0f + 0.4f * static_cast<float>(i % 30), 1.0f,
                            3.0f + 1.5f * static_cast<float>(i / 30)));
        n->AddComponent<SphereCollider>()->radius = 0.3f;
        if (dummies) {
            n->AddComponent<TargetDummy>();
            n->AddComponent<EnemyDamageCollider>();
        }
    }
    return engine;
}

void BM_HeroFrameIn60Dummies(benchmark::State& state) {
    auto engine = ArenaWith60Extras(true);
    Scene& scene = engine->scene();
    Joystick* stick = scene.FindComponent<Joystick>();
    if (state.range(0) == 2)
        if (Node* hero = scene.FindPath("Hero")) hero->SetActive(false);
    for (int i = 0; i < 120; ++i) engine->Frame(0.0f);  // warm up: pools, bursts, trails
    uint64_t frames = 0, allocations = 0;
    float side = 0.3f;
    for (auto _ : state) {
        // Strafe back and forth so the hero keeps moving without leaving the dummies' range.
        if (frames % 120 == 0) side = -side;
        if (stick && state.range(0) == 1) stick->SetScriptedAxes(Vec2(side, 0.0f));
        const uint64_t before = bench::AllocationCount();
        engine->Frame(0.0f);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
// Arg 1 runs (the movement step casts every frame), 0 stands still, 2 is the arena without
// the hero (the baseline of the rest of the frame).
BENCHMARK(BM_HeroFrameIn60Dummies)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TargetSearch60InRange(benchmark::State& state) {
    auto engine = ArenaWith60Extras(false);
    for (int i = 0; i < 10; ++i) engine->Frame(0.0f);
    TargetFinder* finder = TargetFinder::Existing();
    uint64_t calls = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        if (finder) finder->OnFrame();
        allocations += bench::AllocationCount() - before;
        ++calls;
    }
    state.counters["allocs/search"] = static_cast<double>(allocations) / static_cast<double>(calls);
}
BENCHMARK(BM_TargetSearch60InRange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
