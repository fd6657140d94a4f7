// A steady fight (bench/fight_scene.h): N enemies of the six kinds close in on the development
// arena's hero, who cannot die and keeps firing; the fallen are replaced at once from enemies
// parked at the start, so the fight keeps its size and the figures do not drift with the number
// of iterations. Reports the frame's p50 and p99, the heap allocations of a frame (ours and the
// physics and navigation libraries'), each frame phase's share of the time, and how many
// standing agents the crowd's step passed over.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "fight_scene.h"
#include "frame_timer.h"
#include "platform/engine/engine.h"
#include "platform/memory/library_allocations.h"
#include "platform/navigation/navigation_world.h"

namespace gf {
namespace {

using bench::Fight;

void BM_Fight(benchmark::State& state) {
    CountLibraryAllocations();
    const int count = static_cast<int>(state.range(0));
    Fight fight(count, /*headless=*/true);
    // Warm up: the ring closes in, the first deaths and replacements come, pools grow.
    for (int i = 0; i < 300; ++i) fight.Frame();

    bench::FrameTimer timer;
    std::array<double, static_cast<size_t>(FramePhase::Count)> phases{};
    const uint64_t deathsBefore = fight.deaths();
    double spared = 0.0;
    for (auto _ : state) {
        timer.Measure([&] { fight.Frame(); });
        const FrameProfile& profile = fight.engine().profile();
        for (size_t p = 0; p < phases.size(); ++p) phases[p] += profile.seconds[p];
        spared += NavigationOf(fight.engine()).stats().sparedLastStep;
    }
    const auto frames = static_cast<double>(timer.frames());
    timer.Report(state);
    state.counters["deaths/s"] = static_cast<double>(fight.deaths() - deathsBefore) * 60.0 / frames;
    state.counters["enemies"] = fight.living();
    state.counters["unparked"] = static_cast<double>(fight.unparkedSpawns());
    state.counters["spared/step"] = spared / frames;
    double total = 0.0;
    for (double s : phases) total += s;
    for (size_t p = 0; p < phases.size(); ++p)
        if (total > 0.0)
            state.counters[std::string("%") + FramePhaseName(static_cast<FramePhase>(p))] =
                100.0 * phases[p] / total;
}
// 2,000 frames (33 s of fight): a measure of the steady state that the parked replacements
// last through (two deaths a second, about seventy).
BENCHMARK(BM_Fight)->Arg(0)->Arg(50)->Arg(300)->Arg(600)->Arg(1000)->Iterations(2000)->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
