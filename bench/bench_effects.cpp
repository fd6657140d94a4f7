// The shared effects in the effects development scene: a frame in which every effect of the
// grid is replayed (the worst case: fifteen hits, a slam with its sound and sphere, a hand of
// god), a frame of the effects simulating after such a round, and one bullet hit request, the
// most frequent call. Counts heap allocations per frame / call.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "vfx/global_vfx_manager.h"
#include "vfx/vfx_showcase.h"

namespace gf {
namespace {

std::unique_ptr<Engine> EffectsScene() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    s.headless = true;
    auto engine = std::make_unique<Engine>(s);
    engine->Boot();
    engine->LoadSceneNow(std::string_view("dev/effects"));
    // The scene's own loop stays off: the benchmark decides when effects play.
    if (auto* showcase = engine->scene().FindComponent<VfxShowcase>()) showcase->SetEnabled(false);
    for (int i = 0; i < 5; ++i) engine->Frame(0.0f);
    return engine;
}

// Arg 1: every effect replayed in each measured frame; 0: the frames after one round (the
// particles and the fades running on their own).
void BM_EffectsFrame(benchmark::State& state) {
    auto engine = EffectsScene();
    VfxShowcase* showcase = engine->scene().FindComponent<VfxShowcase>(true);
    for (int i = 0; i < 3; ++i) {  // warm up: routine slots, fade records, particle storage
        showcase->PlayAll();
        for (int k = 0; k < 90; ++k) engine->Frame(0.0f);
    }
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        if (state.range(0) == 1 || frames % 60 == 0) {
            state.PauseTiming();
            if (state.range(0) == 0) showcase->PlayAll();
            state.ResumeTiming();
        }
        const uint64_t before = bench::AllocationCount();
        if (state.range(0) == 1) showcase->PlayAll();
        engine->Frame(0.0f);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_EffectsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BulletHitRequest(benchmark::State& state) {
    auto engine = EffectsScene();
    GlobalVfxManager* vfx = GlobalVfxManager::Existing();
    uint64_t calls = 0, allocations = 0;
    const Quat facing(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        vfx->PlayDefaultBulletHitVfx(static_cast<int32_t>(calls % 3), Vec3(0.0f, 1.0f, 2.0f),
                                     facing);
        allocations += bench::AllocationCount() - before;
        ++calls;
    }
    state.counters["allocs/call"] = static_cast<double>(allocations) / static_cast<double>(calls);
}
BENCHMARK(BM_BulletHitRequest);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
