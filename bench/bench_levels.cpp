// Loading each of the nine levels as the game does: the scene file read and built, the level
// start run in the first frame (every wave enemy cloned and parked), and the walkable mesh
// built from the route's ground and walls. The goal is 150 ms for the largest level. The
// counters say what the level holds: nodes, the walkable mesh's polygons, and the time its
// build took alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

std::unique_ptr<Engine> BootedEngine() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    return engine;
}

void BM_LoadLevel(benchmark::State& state) {
    const std::string name = "levels/level" + std::to_string(state.range(0));
    double navSeconds = 0.0;
    int polygons = 0;
    size_t nodes = 0;
    int64_t loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = BootedEngine();
        state.ResumeTiming();
        if (!engine->LoadSceneNow(name)) {
            state.SkipWithError(("the level does not load: " + name).c_str());
            break;
        }
        engine->Frame(0.0f);  // the level start and the first physics step
        state.PauseTiming();
        const NavigationStats nav = NavigationOf(*engine).stats();
        navSeconds += nav.lastBuildSeconds;
        polygons = nav.polygons;
        nodes = engine->scene().nodeCount();
        ++loads;
        engine.reset();
        state.ResumeTiming();
    }
    if (loads == 0) return;
    state.counters["nav ms"] = 1000.0 * navSeconds / static_cast<double>(loads);
    state.counters["polygons"] = polygons;
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
