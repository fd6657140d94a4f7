// The level flow: what a fight area's gates cost when they close and open on a long level (the
// blockers switch on and the walkable mesh is rebuilt with them cut out), and the level start
// (every wave of every area cloned and parked, then the totals).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "level_flow/ai_circle_area.h"
#include "level_flow/ai_gate.h"
#include "level_flow/ai_manager.h"
#include "long_corridor.h"
#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

constexpr int kAreas = 9;

struct LongLevel {
    std::unique_ptr<Engine> engine;
    std::vector<Ai_CircleArea*> areas;
};

Node* Box(Engine& e, Node* parent, const char* name, const char* layer, Vec3 at, Vec3 size) {
    Node* n = e.scene().CreateNode(name, parent);
    n->layer = e.layers().NameToLayer(layer);
    n->SetPosition(at);
    n->AddComponent<BoxCollider>()->size = size;
    return n;
}

// The longest level's shape (bench/long_corridor.h) with kAreas fight areas along it,
// each with an entrance and an exit gate whose blockers carve, and one wave of every kind.
LongLevel MakeLongLevel() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 50.0f;
    LongLevel level{std::make_unique<Engine>(s), {}};
    Engine& e = *level.engine;
    e.Boot();
    Scene& scene = e.scene();
    bench::BuildLongCorridor(e);
    Node* root = scene.CreateNode("Level");
    root->AddComponent<Ai_Manager>();
    std::vector<const Template*> templates;
    for (const char* kind : {"mini", "dodge", "flying", "flyingTriple", "tank", "grab"}) {
        std::string error;
        templates.push_back(e.resources().LoadTemplate(std::string("enemies/") + kind, error));
    }
    for (int i = 0; i < kAreas; ++i) {
        const float z = 40.0f + 52.0f * float(i);
        Node* n = scene.CreateNode("Area", root);
        Node* center = scene.CreateNode("Center", n);
        center->SetPosition(Vec3(0, 0, z));
        auto* area = n->AddComponent<Ai_CircleArea>();
        area->areaCenterPoint = center;
        area->radius = 9.0f;
        area->enemiesTemplate = templates;
        area->waves = {Ai_Wave{.mini = 4, .dodge = 2, .flying = 1},
                       Ai_Wave{.mini = 3, .flyingTriple = 1, .tank = 1, .grab = 1}};
        for (float dz : {-10.0f, 10.0f}) {
            Node* gateNode = scene.CreateNode(dz < 0 ? "Enter" : "Exit", n);
            gateNode->SetPosition(Vec3(0, 0, z + dz));
            gateNode->SetActive(false);
            Node* blocker = Box(e, gateNode, "Blocker", "Env/Blocker", Vec3(0, 1, z + dz),
                                Vec3(bench::kCorridorWidth, 2, 0.6f));
            auto* obstacle = blocker->AddComponent<NavMeshObstacle>();
            obstacle->carving = true;
            obstacle->carveOnlyStationary = false;
            auto* gate = gateNode->AddComponent<Ai_Gate>();
            gate->walkBlocker = blocker;
            gateNode->SetActive(true);
            area->gates.emplace_back(gate);
            (dz < 0 ? area->EnterAreaGateParent : area->ExitAreaGateParent) = gateNode;
        }
        level.areas.push_back(area);
    }
    NavigationOf(e).Rebuild();
    return level;
}

// One area's two gates close: both blockers switch on, and the next physics step rebuilds the
// walkable mesh once with both cut out. Then they open again (not timed).
void BM_GateCloseOnALongLevel(benchmark::State& state) {
    LongLevel level = MakeLongLevel();
    Engine& e = *level.engine;
    NavigationWorld& nav = NavigationOf(e);
    Ai_CircleArea* area = level.areas[kAreas / 2];
    double buildSeconds = 0.0;
    for (auto _ : state) {
        for (const auto& g : area->gates) g->Close();
        nav.PhysicsStep(e, 0.02f);
        buildSeconds += nav.stats().lastBuildSeconds;
        state.PauseTiming();
        for (const auto& g : area->gates) g->Open();
        nav.PhysicsStep(e, 0.02f);
        state.ResumeTiming();
    }
    state.counters["build_ms"] = 1e3 * buildSeconds / double(state.iterations());
    state.counters["polygons"] = nav.stats().polygons;
    state.counters["builds"] = nav.stats().builds;
}
BENCHMARK(BM_GateCloseOnALongLevel)->Unit(benchmark::kMillisecond);

// The level start of the long level: 9 areas × 2 waves, 117 enemies cloned, parked, switched off.
void BM_LevelStartOnALongLevel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        LongLevel level = MakeLongLevel();
        state.ResumeTiming();
        Ai_Manager::Existing()->StartLevel();
        benchmark::DoNotOptimize(Ai_Manager::Existing()->wholeEnemiesCount);
        state.PauseTiming();
        level.engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelStartOnALongLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
