// A steady fight: N enemies of the six kinds, mixed as the levels mix them, close in on the
// development arena's hero, who cannot die and keeps firing. Enemies die of his bullets and are
// replaced at once, so the fight keeps its size and the figures do not drift with the number of
// iterations. Reports the frame's p50 and p99, the heap allocations of a frame (ours and the
// physics and navigation libraries'), and each frame phase's share of the time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "fight_scene.h"
#include "platform/engine/engine.h"
#include "platform/memory/library_allocations.h"

namespace gf {
namespace {

using bench::Fight;

uint64_t Allocations() {
    return bench::AllocationCount() + LibraryAllocationCount();
}

void BM_Fight(benchmark::State& state) {
    CountLibraryAllocations();
    const int count = static_cast<int>(state.range(0));
    Fight fight(count, /*headless=*/true);
    // Warm up: the ring closes in, the first deaths and replacements come, pools grow.
    for (int i = 0; i < 300; ++i) fight.Frame();

    // Frame times go to a ring made before measuring, so keeping them allocates nothing.
    std::vector<double> times(1 << 14);
    std::array<double, static_cast<size_t>(FramePhase::Count)> phases{};
    size_t frames = 0;
    uint64_t allocations = 0;
    const uint64_t deathsBefore = fight.deaths();
    for (auto _ : state) {
        const uint64_t before = Allocations();
        const auto start = std::chrono::steady_clock::now();
        fight.Frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += Allocations() - before;
        times[frames % times.size()] =
            std::chrono::duration<double, std::milli>(end - start).count();
        const FrameProfile& profile = fight.engine().profile();
        for (size_t p = 0; p < phases.size(); ++p) phases[p] += profile.seconds[p];
        ++frames;
    }
    times.resize(std::min(frames, times.size()));
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty()
                   ? 0.0
                   : times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["deaths/s"] =
        static_cast<double>(fight.deaths() - deathsBefore) * 60.0 / static_cast<double>(frames);
    state.counters["enemies"] = fight.living();
    state.counters["unparked"] = static_cast<double>(fight.unparkedSpawns());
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
