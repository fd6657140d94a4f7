// Navigation: the crowd step with 13 (a level's fight), 50, 200 and 500 agents chasing one
// moving point (the cost per agent should stay flat, with no fixed part for empty slots), a
// level's fight beside idle guards (passed over by the step, or not), the
// walkable mesh build (a square level, a long corridor and the game's levels) and a gate's carve on
// them, nearest-point queries, and the heap allocations of a steady crowd step (operator new and
// Detour's allocator).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "long_corridor.h"
#include "platform/engine/engine.h"
#include "platform/memory/library_allocations.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

// Detour allocates through its own hook, which operator new never sees. Recast's allocator only
// serves the mesh build, which is timed, not counted.
const bool g_hooked = (CountLibraryAllocations(), true);

// A 120 x 120 ground with 40 blockers scattered over it.
std::unique_ptr<Engine> MakeLevel() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 50.0f;
    auto e = std::make_unique<Engine>(s);
    e->Boot();
    Scene& scene = e->scene();
    Random& random = scene.random();
    Node* ground = scene.CreateNode("Ground");
    ground->layer = e->layers().NameToLayer("Ground");
    ground->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(120, 1, 120);
    for (int i = 0; i < 40; ++i) {
        Node* b = scene.CreateNode("Blocker");
        b->layer = e->layers().NameToLayer("Env/Blocker");
        b->SetPosition(Vec3(random.Range(-50.0f, 50.0f), 1, random.Range(-50.0f, 50.0f)));
        b->AddComponent<BoxCollider>()->size =
            Vec3(random.Range(1.0f, 4.0f), 2, random.Range(1.0f, 4.0f));
    }
    NavigationOf(*e).Rebuild();
    return e;
}

void BM_CrowdChasingOnePoint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = MakeLevel();
    Scene& scene = engine->scene();
    NavigationWorld& nav = NavigationOf(*engine);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * float(i) / float(count);
        const float r = 30.0f + float(i % 5) * 3.0f;
        Node* n = scene.CreateNode("Agent");
        n->SetPosition(Vec3(r * std::cos(a), 0, r * std::sin(a)));
        agents.push_back(n->AddComponent<NavMeshAgent>());
    }
    float t = 0.0f;
    auto step = [&] {
        t += 0.02f;
        const Vec3 target(10.0f * std::cos(t * 0.5f), 0, 10.0f * std::sin(t * 0.5f));
        for (NavMeshAgent* a : agents) a->SetDestination(target);  // as the game does each frame
        nav.PhysicsStep(*engine, 0.02f);
    };
    for (int i = 0; i < 100; ++i) step();
    const uint64_t before = bench::HeapAllocationCount();
    for (auto _ : state) step();
    state.counters["agents"] = double(nav.stats().agents);
    state.counters["slots"] = double(nav.stats().crowdCapacity);
    state.counters["per_agent"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/step"] =
        double(bench::HeapAllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_CrowdChasingOnePoint)
    ->Arg(13)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

// A level's fight: 13 agents chasing one point, and 9 guards of other areas standing idle in
// threes far from it. Argument 1: the guards are passed over by the crowd's step (the game's
// way); 0: the crowd steps them too, to compare against.
void BM_CrowdWithIdleGuards(benchmark::State& state) {
    auto engine = MakeLevel();
    Scene& scene = engine->scene();
    NavigationWorld& nav = NavigationOf(*engine);
    nav.SetRestingSpared(state.range(0) != 0);
    std::vector<NavMeshAgent*> chasers;
    for (int i = 0; i < 13; ++i) {
        const float a = 6.2831853f * float(i) / 13.0f;
        Node* n = scene.CreateNode("Chaser");
        n->SetPosition(Vec3(8.0f * std::cos(a), 0, 8.0f * std::sin(a)));
        chasers.push_back(n->AddComponent<NavMeshAgent>());
    }
    for (int i = 0; i < 9; ++i) {
        Node* n = scene.CreateNode("Guard");
        const float x = -45.0f + 40.0f * float(i / 3), z = 45.0f - 3.0f * float(i % 3);
        n->SetPosition(Vec3(x, 0, z));
        n->AddComponent<NavMeshAgent>();
    }
    float t = 0.0f;
    auto step = [&] {
        t += 0.02f;
        const Vec3 target(3.0f * std::cos(t * 0.5f), 0, 3.0f * std::sin(t * 0.5f));
        for (NavMeshAgent* a : chasers) a->SetDestination(target);
        nav.PhysicsStep(*engine, 0.02f);
    };
    for (int i = 0; i < 100; ++i) step();
    const uint64_t before = bench::HeapAllocationCount();
    for (auto _ : state) step();
    state.counters["agents"] = double(nav.stats().agents);
    state.counters["spared"] = double(nav.stats().sparedLastStep);
    state.counters["allocs/step"] =
        double(bench::HeapAllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_CrowdWithIdleGuards)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BuildWalkableMesh(benchmark::State& state) {
    auto engine = MakeLevel();
    NavigationWorld& nav = NavigationOf(*engine);
    for (auto _ : state) nav.Rebuild();
    state.counters["polygons"] = nav.stats().polygons;
}
BENCHMARK(BM_BuildWalkableMesh)->Unit(benchmark::kMillisecond);

// The longest level's shape (bench/long_corridor.h).
std::unique_ptr<Engine> MakeCorridor() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 50.0f;
    auto e = std::make_unique<Engine>(s);
    e->Boot();
    bench::BuildLongCorridor(*e);
    NavigationOf(*e).Rebuild();
    return e;
}

void BM_BuildLongCorridor(benchmark::State& state) {
    auto engine = MakeCorridor();
    NavigationWorld& nav = NavigationOf(*engine);
    for (auto _ : state) nav.Rebuild();
    state.counters["polygons"] = nav.stats().polygons;
}
BENCHMARK(BM_BuildLongCorridor)->Unit(benchmark::kMillisecond);

// The game's own levels, loaded as they ship: the whole build, and a gate-sized carve (20 x 0.6)
// switched on across the walkable point nearest the middle of the mesh, then off again.
std::unique_ptr<Engine> LoadLevel(int n) {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 50.0f;
    auto e = std::make_unique<Engine>(s);
    e->Boot();
    if (!e->LoadSceneNow("levels/level" + std::to_string(n))) return nullptr;
    return e;
}

void BM_BuildLevel(benchmark::State& state) {
    auto engine = LoadLevel(static_cast<int>(state.range(0)));
    if (!engine) return state.SkipWithError("the level did not load");
    NavigationWorld& nav = NavigationOf(*engine);
    for (auto _ : state) nav.Rebuild();
    state.counters["polygons"] = nav.stats().polygons;
}
BENCHMARK(BM_BuildLevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

void BM_GateCarveOnALevel(benchmark::State& state) {
    auto engine = LoadLevel(static_cast<int>(state.range(0)));
    if (!engine) return state.SkipWithError("the level did not load");
    NavigationWorld& nav = NavigationOf(*engine);
    std::vector<Vec3> edges;
    nav.CollectEdges(edges);
    if (edges.empty()) return state.SkipWithError("the level has no walkable mesh");
    Vec3 middle(0.0f);
    for (Vec3 p : edges) middle += p / float(edges.size());
    NavMeshHit hit;
    if (!nav.SamplePosition(middle, hit, 100.0f)) return state.SkipWithError("no walkable middle");
    Node* gate = engine->scene().CreateNode("Gate");
    gate->SetPosition(hit.position + Vec3(0, 1, 0));
    auto* obstacle = gate->AddComponent<NavMeshObstacle>();
    obstacle->size = Vec3(20, 2, 0.6f);
    obstacle->carving = true;
    obstacle->carveOnlyStationary = false;
    obstacle->SetEnabled(false);
    double buildSeconds = 0.0;
    for (auto _ : state) {
        obstacle->SetEnabled(true);
        nav.PhysicsStep(*engine, 0.02f);
        buildSeconds += nav.stats().lastBuildSeconds;
        state.PauseTiming();
        obstacle->SetEnabled(false);
        nav.PhysicsStep(*engine, 0.02f);
        state.ResumeTiming();
    }
    state.counters["build_ms"] = 1e3 * buildSeconds / double(state.iterations());
}
BENCHMARK(BM_GateCarveOnALevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

void BM_NearestWalkablePoint(benchmark::State& state) {
    auto engine = MakeLevel();
    NavigationWorld& nav = NavigationOf(*engine);
    Random& random = engine->scene().random();
    std::vector<Vec3> points(256);
    for (Vec3& p : points) p = Vec3(random.Range(-60.0f, 60.0f), 0, random.Range(-60.0f, 60.0f));
    size_t i = 0;
    NavMeshHit hit;
    const uint64_t before = bench::HeapAllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.SamplePosition(points[i++ & 255], hit, 20.0f));
    state.counters["allocs/query"] =
        double(bench::HeapAllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_NearestWalkablePoint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
