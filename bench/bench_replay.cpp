// Replays: what recording costs a frame (a drag's move and a key each frame, the file and the
// overlay's in-memory copy both kept) and the heap allocations it makes there (the goal is
// none); reading back an hour of play; the content hash taken at start.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/replay_format.h"
#include "app/replay_recorder.h"
#include "platform/content/content_hash.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"

namespace gf {
namespace {

EngineSettings Settings() {
    EngineSettings s;
    s.fixedFrameTime = 1.0f / 60.0f;
    return s;
}

void BM_RecordFrame(benchmark::State& state) {
    Engine engine(Settings());
    InputSystem& input = *engine.GetSystem<InputSystem>();
    // The process id in the name keeps benchmarks running side by side from writing to one file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("gf-bench-replay-" + std::to_string(getpid())))
            .string();
    ReplayRecorder recorder;
    std::string error;
    if (!recorder.Start(ReplayLaunch{}, file, ReplayRecorder::kDefaultMemoryBytes, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    recorder.Attach(input);
    float x = 0.0f;
    // Queues three events, then lets the recorder take them as the frame starts, so the pushes
    // must come first. The engine itself never runs a frame here. x climbs to 501 and returns to
    // 0, so the pointer is at a new place each time and no move is a repeat.
    auto frame = [&] {
        input.state().PushPointerMove(Vec2(x, 400.0f));
        input.state().PushKeyDown(Key::W);
        input.state().PushKeyUp(Key::W);
        recorder.FrameStarts(engine, input);
        x = x > 500.0f ? 0.0f : x + 1.0f;
    };
    for (int i = 0; i < 120; ++i) frame();  // buffers at their working size
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
    // Recording is detached from the input before it is finished, and the file is removed only
    // once the recorder is done with it.
    recorder.Detach(input);
    recorder.Finish(error);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecordFrame);

// Builds the replay in memory with the format's own encoders, in the order header, frames, end,
// and times only the parsing.
void BM_ReadAnHourOfPlay(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    EncodeHeader(ReplayLaunch{}, bytes);
    std::vector<uint8_t> events;
    // 60 frames x 60 seconds x 60 minutes = 216,000 frames, each with one pointer move.
    const int frames = 60 * 60 * 60;
    for (int i = 0; i < frames; ++i) {
        // Clearing keeps the vector's capacity, so one buffer serves all the frames.
        events.clear();
        EncodeEvent({.kind = InputEvent::Kind::PointerMove, .at = Vec2(i % 500, 400.0f)}, events);
        // Only the first frame carries a screen size; the others pass none.
        EncodeFrame(1.0f / 60.0f, i == 0 ? std::optional(Vec2(540, 960)) : std::nullopt, 1, events,
                    bytes);
    }
    // The sum covers the header and all frames and is taken before the end record is appended, so
    // that record is not part of its own sum.
    Fnv1a64 sum;
    sum.Add(bytes.data(), bytes.size());
    EncodeEnd(frames, sum, bytes);
    Replay replay;
    std::string error;
    for (auto _ : state)
        if (!ParseReplay(bytes, replay, error)) state.SkipWithError(error.c_str());
    // Gives the report a throughput in bytes per second beside the time per parse.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadAnHourOfPlay)->Unit(benchmark::kMillisecond);

void BM_ContentHash(benchmark::State& state) {
    Engine engine(Settings());
    // Booted before the loop, so start-up stays out of the timing and the hash alone is measured.
    engine.Boot();
    uint64_t hash = 0;
    std::string error;
    for (auto _ : state)
        if (!ContentHash(engine.resources().contentDir(), engine.buildList(), hash, error))
            state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(hash);
}
BENCHMARK(BM_ContentHash)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
