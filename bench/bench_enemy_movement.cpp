// N walking enemies chasing one hero on a 120 x 120 walkable ground: the movement's per-frame
// step sets every agent's destination to the hero, who circles the middle so the destinations
// keep moving. The enemies start on a grid and crowd round him within the warm-up. Counts heap
// allocations per steady frame; chase:0 is the same scene with the enemies standing (Idle),
// the baseline of the rest of the frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_grounded_movement.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "player/player_brain.h"

namespace gf {
namespace {

struct ChaseScene {
    std::unique_ptr<Engine> engine;
    EnemyData data;
    Node* hero = nullptr;
    std::vector<Node*> enemies;
    std::vector<EnemyGroundedMovement*> movements;
};

std::unique_ptr<ChaseScene> Build(int count, bool chase) {
    auto s = std::make_unique<ChaseScene>();
    EngineSettings settings;
    settings.fixedFrameTime = 1.0f / 60.0f;
    settings.headless = true;
    settings.seed = 3;
    s->engine = std::make_unique<Engine>(settings);
    Engine& engine = *s->engine;
    engine.Boot();
    Scene& scene = engine.scene();

    Node* ground = scene.CreateNode("Ground");
    ground->layer = engine.layers().NameToLayer("Ground");
    ground->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(120, 1, 120);
    NavigationOf(engine).Rebuild();

    s->hero = scene.CreateNode("Hero");
    s->hero->AddComponent<PlayerBrain>();
    s->data.agentMoveSpeed = 3.5f;

    // A square grid 100 units across, centred on the hero.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 100.0f / static_cast<float>(side);
    const int enemyLayer = engine.layers().NameToLayer("Enemy");
    std::vector<EnemyBrainBase*> brains;
    for (int i = 0; i < count; ++i) {
        Node* n = scene.CreateNode("Enemy" + std::to_string(i));
        n->SetActive(false);
        n->layer = enemyLayer;
        n->SetPosition(Vec3(-50.0f + spacing * (static_cast<float>(i % side) + 0.5f), 0.0f,
                            -50.0f + spacing * (static_cast<float>(i / side) + 0.5f)));
        auto* brain = n->AddComponent<EnemyBrainBase>();
        brain->enemyData = &s->data;
        n->AddComponent<NavMeshAgent>();
        n->AddComponent<CapsuleCollider>();
        n->AddComponent<Rigidbody>()->isKinematic = true;
        s->movements.push_back(n->AddComponent<EnemyGroundedMovement>());
        n->SetActive(true);
        brains.push_back(brain);
        s->enemies.push_back(n);
    }
    engine.Frame(0.0f);  // first enable: the movements subscribe to their brains
    for (EnemyBrainBase* brain : brains)
        brain->ChangeState(chase ? EnemyState::Move : EnemyState::Idle);
    return s;
}

void CircleHero(ChaseScene& s, uint64_t frame) {
    const float a = static_cast<float>(frame) * (1.0f / 60.0f) * 0.5f;
    s.hero->SetPosition(Vec3(8.0f * std::cos(a), 0.0f, 8.0f * std::sin(a)));
}

void BM_EnemiesChasingOneHero(benchmark::State& state) {
    auto scene = Build(static_cast<int>(state.range(0)), state.range(1) != 0);
    uint64_t frame = 0;
    for (; frame < 600; ++frame) {  // ten seconds: the grid closes in on the hero
        CircleHero(*scene, frame);
        scene->engine->Frame(0.0f);
    }
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        CircleHero(*scene, frame++);
        const uint64_t before = bench::AllocationCount();
        scene->engine->Frame(0.0f);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Shows the chase happened: near the hero when chasing, the grid's spread when standing.
    double distance = 0.0;
    const Vec3 h = scene->hero->position();
    for (const Node* n : scene->enemies)
        distance += glm::length(Vec2(n->position().x - h.x, n->position().z - h.z));
    state.counters["meanDistance"] = distance / static_cast<double>(scene->enemies.size());
}
BENCHMARK(BM_EnemiesChasingOneHero)
    ->ArgsProduct({{50, 200, 500}, {1, 0}})
    ->ArgNames({"enemies", "chase"})
    ->Unit(benchmark::kMicrosecond);

// The movement's own share: one chase step (a destination request) for every enemy, without the
// crowd's simulation that follows it in a frame.
void BM_ChaseStepsOnly(benchmark::State& state) {
    auto scene = Build(static_cast<int>(state.range(0)), true);
    uint64_t frame = 0;
    for (; frame < 600; ++frame) {
        CircleHero(*scene, frame);
        scene->engine->Frame(0.0f);
    }
    uint64_t steps = 0, allocations = 0;
    for (auto _ : state) {
        CircleHero(*scene, frame++);
        const uint64_t before = bench::AllocationCount();
        for (EnemyGroundedMovement* m : scene->movements) m->OnFrame();
        allocations += bench::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_ChaseStepsOnly)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->ArgName("enemies")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
