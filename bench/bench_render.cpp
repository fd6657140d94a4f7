// What a frame of the renderer costs on the CPU: gathering the scene and submitting it through
// OpenGL, for 500 objects of three looks (each with its own tint through an override) and 2,000
// billboards. Reports draw calls and heap allocations per frame. Runs under SDL's offscreen
// driver (set here), so it needs no display; it skips when no GL context can be had.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "alloc_counter.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"

namespace gf {
namespace {

constexpr int kObjects = 500;
constexpr int kBillboards = 2000;

// Builds the scene both benchmarks measure. The nodes are made in code and the engine is not
// booted; the caller decides whether a GPU is attached.
struct BenchScene {
    BenchScene() {
        EngineSettings s;
        s.fixedFrameTime = 1.0f / 60.0f;
        engine = std::make_unique<Engine>(s);
        // A portrait size for gathering without a window; BM_SubmitFrame replaces it with the
        // window's drawable size.
        engine->SetScreenSize(Vec2(540, 960));
        looks[0].color = Color(0.93f, 0.27f, 0.27f, 1.0f);
        looks[1].color = Color(0.62f, 0.33f, 0.9f, 1.0f);
        looks[2].color = Color(1.0f, 0.78f, 0.2f, 1.0f);
        const MeshKind meshes[3] = {MeshKind::Capsule, MeshKind::Box, MeshKind::Sphere};
        Scene& scene = engine->scene();
        Node* cam = scene.CreateNode("Camera");
        // Above and behind the grid of objects, which spans x from -12 to 12 and z from -10 to 9.
        cam->SetPosition(Vec3(0, 18, -16));
        cam->SetRotation(EulerDegrees(Vec3(45, 0, 0)));
        cam->AddComponent<Camera>();
        scene.CreateNode("Sun")->AddComponent<DirectionalLight>();
        auto* ground = scene.CreateNode("Ground")->AddComponent<MeshRenderer>();
        ground->mesh = MeshKind::Plane;
        ground->node()->SetLocalScale(Vec3(6, 1, 6));
        for (int i = 0; i < kObjects; ++i) {
            auto* r = scene.CreateNode("Enemy")->AddComponent<MeshRenderer>();
            // Mesh and material share the index, so the objects come in just three pairings of the
            // two, whatever their overrides.
            r->mesh = meshes[i % 3];
            r->material = &looks[i % 3];
            r->node()->SetPosition(Vec3((i % 25) - 12.0f, 0.5f, (i / 25) - 10.0f));
            // Scales the look's colour by 0.8 to 1.0 in five steps; i % 5 = 2 gives 0.9. Together
            // with the seven brightness values below, a combination of look and overrides first
            // repeats after 3 x 5 x 7 = 105 objects.
            r->SetColor("_TintColor",
                        Color(Vec3(looks[i % 3].color) * (0.8f + 0.2f * (i % 5) / 4.0f), 1.0f));
            r->SetFloat("_Brightness", (i % 7) / 7.0f);
        }
        render = engine->GetSystem<RenderSystem>();
    }

    // Clears before filling, so a call leaves exactly kBillboards in the batch whatever it held
    // before.
    void FeedBillboards() {
        RenderBatch& batch = render->batch();
        batch.Clear();
        // Fifty columns by forty rows at three heights: billboard 101 is column 1, row 2, at x =
        // -11.5, y = 3, z = -9.
        for (int i = 0; i < kBillboards; ++i)
            batch.AddBillboard(
                Vec3((i % 50) * 0.5f - 12.0f, 1.0f + (i % 3), (i / 50) * 0.5f - 10.0f), Vec2(0.3f),
                Color(1.0f, 0.8f, 0.3f, 0.8f));
    }

    std::unique_ptr<Engine> engine;
    // Renderers are given the addresses of these elements, so the scene has to stay where it was
    // constructed.
    Material looks[3];
    RenderSystem* render = nullptr;
};

void BM_GatherFrame(benchmark::State& state) {
    BenchScene s;
    RenderFrame frame;
    // One gather before counting lets the reused frame grow to its working size, leaving only what
    // a repeated gather allocates.
    GatherRenderFrame(s.engine->scene(), nullptr, s.engine->screenSize(), frame);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        GatherRenderFrame(s.engine->scene(), nullptr, s.engine->screenSize(), frame);
        benchmark::DoNotOptimize(frame.instanceCount());
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
    state.counters["instances"] = static_cast<double>(frame.instanceCount());
}
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMicrosecond);

void BM_SubmitFrame(benchmark::State& state) {
    // Has to precede opening the window, since SDL reads the variable when its video starts. The
    // final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowError kind;
    std::string error;
    // Declared before the scene, so it is destroyed after it and the GL context outlives the
    // engine.
    auto window = Window::Open(WindowSettings{}, kind, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    BenchScene s;
    if (!s.render->UseGpu(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    s.engine->SetScreenSize(window->drawableSize());
    s.FeedBillboards();
    s.render->DrawNow(*s.engine);  // warm: buffers reach their size
    window->Swap();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Refilling the batch is inside the timed part, so the figure covers feeding 2,000
        // billboards as well as drawing.
        s.FeedBillboards();
        s.render->DrawNow(*s.engine);
        // Pausing stops only the clock. The allocation counter runs on, so anything the swap takes
        // from the heap still shows in allocs/frame.
        state.PauseTiming();
        window->Swap();  // the GPU's work, outside the CPU's submit time
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
    const RenderStats& st = s.render->stats();
    state.counters["draw calls"] = st.drawCalls;
    state.counters["instances"] = st.instances;
    state.counters["billboards"] = st.billboards;
    // Releases the renderer's GPU side while the window is still open; the stats are read before
    // it.
    s.render->ReleaseGpu();
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
