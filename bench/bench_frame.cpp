// The frame loop under load: 10,000 nodes, 5,000 components with frame steps, 1,000 live
// routines (half resuming every frame, half sleeping on game time), and the heap allocations a
// steady frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <array>

#include "alloc_counter.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"

namespace gf {

// Measures a steady frame of a large scene by its time, its phases and its heap allocations. World
// builds the node tree, puts a Spinner on every second node, starts routines owned by some of
// those Spinners and runs ten frames before any timing. BM_FrameLoop then steps that one World
// once per iteration, sums the allocations and phase times, and divides the sums by the frames
// run.
class Spinner final : public Component {
    GF_TYPE(Spinner)

public:
    void OnFrame() override {
        angle += 90.0f * time().deltaTime;
        node()->SetLocalPosition(node()->localPosition() + Vec3(0.0f, 0.0f, 0.001f));
    }
    void OnLateFrame() override { ++lateFrames; }
    float angle = 0.0f;
    int lateFrames = 0;
};
GF_REGISTER(Spinner)

namespace {

Routine EveryFrame(int* counter) {
    // The loop never ends, so the co_await is what hands control back to the frame.
    while (true) {
        ++*counter;
        co_await NextFrame{};
    }
}

Routine Sleeper(int* counter) {
    while (true) {
        co_await WaitSeconds{0.25f};
        ++*counter;
    }
}

struct World {
    Engine engine;
    int frames = 0, sleeps = 0;

    static EngineSettings Settings() {
        EngineSettings s;
        s.fixedFrameTime = 1.0f / 60.0f;
        return s;
    }

    World() : engine(Settings()) {
        Scene& scene = engine.scene();
        std::vector<Node*> parents;
        parents.reserve(2000);
        for (int i = 0; i < 2000; ++i) parents.push_back(scene.CreateNode("Group"));
        std::vector<Node*> all = parents;
        // The list starts with the 2000 groups, so 8000 items are added, four to a group: items 0,
        // 2000, 4000 and 6000 go under group 0.
        for (int i = 0; all.size() < 10000; ++i)
            all.push_back(scene.CreateNode("Item", parents[i % parents.size()]));
        for (int i = 0; i < 5000; ++i) all[static_cast<size_t>(i) * 2]->AddComponent<Spinner>();
        for (int i = 0; i < 1000; ++i) {
            // Spinners sit on the even indices up to 9998, and i * 10 is even and at most 9990, so
            // a Spinner is found each time.
            auto* owner = all[static_cast<size_t>(i) * 10]->GetComponent<Spinner>();
            // The routines keep pointers to this World's counters, so a World must stay where it
            // was built.
            owner->StartRoutine(i % 2 ? EveryFrame(&frames) : Sleeper(&sleeps));
        }
        for (int i = 0; i < 10; ++i) engine.Frame(0.0f);  // warm: first-enabled calls, buffers
    }
};

void BM_FrameLoop(benchmark::State& state) {
    World world;
    uint64_t allocations = 0;
    int64_t frames = 0;
    std::array<double, static_cast<size_t>(FramePhase::Count)> phases{};
    for (auto _ : state) {
        // Only the Frame call lies between the two readings, which keeps the bookkeeping below out
        // of the count.
        const uint64_t before = bench::AllocationCount();
        world.engine.Frame(0.0f);
        allocations += bench::AllocationCount() - before;
        ++frames;
        for (size_t p = 0; p < phases.size(); ++p) phases[p] += world.engine.profile().seconds[p];
    }
    // Where the frame goes, phase by phase (microseconds), as the overlay names them.
    for (size_t p = 0; p < phases.size(); ++p)
        state.counters[FramePhaseName(static_cast<FramePhase>(p))] =
            phases[p] / static_cast<double>(frames) * 1e6;
    state.counters["nodes"] = static_cast<double>(world.engine.scene().nodeCount());
    state.counters["routines"] = static_cast<double>(world.engine.scene().routines().LiveCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
