// The levels: what it costs to open each one (the scene built, every wave enemy cloned and
// parked, the walkable mesh built, and the first frame, which runs the level start), and one
// frame of the largest fight area's fight at its biggest wave.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_brain_base.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

std::unique_ptr<Engine> Boot() {
    log::SetQuiet(true);
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    s.seed = 11;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    return engine;
}

std::string LevelScene(int level) {
    return "levels/level" + std::to_string(level);
}

size_t CountEnemies(const Scene& scene) {
    std::vector<EnemyBrainBase*> enemies;
    scene.FindComponents(enemies, /*includeInactive=*/true);
    return enemies.size();
}

void BM_LoadLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<Engine> engine = Boot();
    for (auto _ : state) {
        // Leaving the last copy of the level is a scene's unload, not this one's load.
        state.PauseTiming();
        engine->LoadSceneNow(std::string_view("boot"));
        state.ResumeTiming();
        engine->LoadSceneNow(LevelScene(level));
        engine->Frame(0.0f);
    }
    const NavigationStats nav = NavigationOf(*engine).stats();
    state.counters["nodes"] = static_cast<double>(engine->scene().nodeCount());
    state.counters["enemies"] = static_cast<double>(CountEnemies(engine->scene()));
    state.counters["polygons"] = nav.polygons;
    state.counters["mesh_ms"] = nav.lastBuildSeconds * 1000.0;
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
