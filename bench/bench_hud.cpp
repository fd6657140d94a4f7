// The in-play HUD drawn: level 1 in a window under SDL's offscreen driver with the round under
// way. Reports the user interface's draw calls of a frame with the HUD up and with it hidden
// (the difference is the HUD's own), and the heap allocations of a steady frame. Skips when no
// GL context can be had.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.h"
#include "hud_scene.h"
#include "platform/memory/library_allocations.h"

namespace gf {
namespace {

void BM_HudInPlay(benchmark::State& state) {
    bench::HudScene scene;
    if (!scene.ok()) {
        state.SkipWithError(("no window: " + scene.error()).c_str());
        return;
    }
    scene.ShowHud(false);
    scene.Frames(2);
    const uint32_t withoutHud = scene.session().lastFrameStats().uiDrawCalls;
    const uint64_t mark = bench::HeapAllocationCount();
    scene.Frames(60);
    state.counters["allocs/frame_without_hud"] =
        static_cast<double>(bench::HeapAllocationCount() - mark) / 60.0;
    scene.ShowHud(true);
    scene.Frames(2);
    uint64_t frames = 0;
    const uint64_t before = bench::HeapAllocationCount();
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    const uint64_t allocations = bench::HeapAllocationCount() - before;
    const uint32_t withHud = scene.session().lastFrameStats().uiDrawCalls;
    state.counters["draws_ui"] = withHud;
    state.counters["draws_ui_without_hud"] = withoutHud;
    state.counters["draws_hud"] = withHud - withoutHud;
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_HudInPlay)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
