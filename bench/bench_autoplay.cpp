// The bot's level-1 run headless, as `gatefall --autoplay --headless --level 1 --fixed-dt S`
// plays it: boot, the start screen's PLAY, the two fights, the portal, NEXT. The figure is the
// real-time ratio (unscaled game seconds played per wall second), for the frame times the tests
// and the balance runs use, from the PLAY tap to NEXT (the level's load apart). The goal is 300
// times real time on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "framework/level_loader.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace gf {
namespace {

void BM_AutoplayLevel1(benchmark::State& state) {
    const float frameTime = 1.0f / static_cast<float>(state.range(0));
    log::SetQuiet(true);
    double gameSeconds = 0.0, wallSeconds = 0.0, loadSeconds = 0.0;
    int wins = 0, runs = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        EngineSettings s;
        s.fixedFrameTime = frameTime;
        s.headless = true;
        s.seed = seed++;
        auto engine = std::make_unique<Engine>(s);
        engine->Boot();
        engine->LoadSceneNow(engine->buildList()[0]);
        if (LevelLoader* loader = LevelLoader::Existing()) loader->OverrideFirstLevel(1);
        autoplay::Bot bot(autoplay::BotSettings{});
        // The level's load (its scene built, its waves cloned, its walkable mesh) is timed
        // apart: bench_levels measures it, and it does not grow with the level's length.
        const auto loadStart = std::chrono::steady_clock::now();
        while (engine->activeSceneIndex() < 1 && engine->time().frameCount < 100)
            engine->Frame(0.0f);
        engine->Frame(0.0f);
        loadSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
        const double loadedAt = engine->time().unscaledTime;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        autoplay::PlayToResult(*engine, bot, [&](float real) { return engine->Frame(real), true; },
                               {});
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        gameSeconds += engine->time().unscaledTime - loadedAt;
        wins += bot.tally().result == "win";
        ++runs;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["x real time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game s"] = gameSeconds / runs;
    state.counters["won"] = static_cast<double>(wins) / runs;
    state.counters["load ms"] = 1000.0 * loadSeconds / runs;
}
// Frames per second of game time: 60 (a phone's frame), 20 (the tests' --fixed-dt 0.05).
BENCHMARK(BM_AutoplayLevel1)->Arg(60)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
