// The development arena with N enemies of the six kinds chasing, striking and shooting at the
// hero, every system on, headless: the cost of a simulated frame, its growth per enemy, and the
// heap allocations of a steady frame. The hero fights back and neither side can die (health is
// raised once before measuring), so the fight stays the same size for the whole run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "platform/content/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/random/random.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf {
namespace {

constexpr const char* kKinds[] = {"enemies/mini",         "enemies/dodge", "enemies/flying",
                                  "enemies/flyingTriple", "enemies/tank",  "enemies/grab"};

std::unique_ptr<Engine> ArenaWith(int count) {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    s.seed = 11;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    engine->LoadSceneNow(std::string_view("dev/arena"));
    Scene& scene = engine->scene();
    // The arena's own spawners would change the count as enemies fall.
    if (Node* spawners = scene.FindPath("Spawners")) spawners->SetActive(false);
    Random placement(5);
    std::string error;
    std::vector<std::string> errors;
    for (int i = 0; i < count; ++i) {
        const Template* t = engine->resources().LoadTemplate(kKinds[i % 6], error);
        if (!t) continue;
        // West of the hole, around the hero but not on top of him.
        Vec3 p;
        do {
            p = Vec3(placement.Range(-18.0f, 6.0f), 0.0f, placement.Range(-28.0f, 28.0f));
        } while (glm::length(Vec2(p.x, p.z)) < 4.0f);
        Node* n = engine->content().Instantiate(scene, *t, nullptr, errors);
        if (n) n->SetPosition(p);
    }
    // Brains read their health when first enabled, on the coming frame.
    std::vector<EnemyBrainBase*> brains;
    scene.FindComponents(brains);
    for (EnemyBrainBase* brain : brains)
        if (brain->enemyData) brain->enemyData->health = 1e9f;
    return engine;
}

void BM_ArenaFight(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = ArenaWith(count);
    PlayerBrain* hero = PlayerBrain::Existing();
    for (int i = 0; i < 240; ++i) {  // warm up: chases under way, pools and bursts grown
        if (hero) hero->currentHealth = 1e9f;
        engine->Frame(0.0f);
    }
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        engine->Frame(0.0f);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    std::vector<EnemyBrainBase*> brains;
    engine->scene().FindComponents(brains);
    // What was really built: a template that fails to load shows here, not as a faster frame.
    state.counters["enemies"] = static_cast<double>(brains.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_ArenaFight)->Arg(0)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
