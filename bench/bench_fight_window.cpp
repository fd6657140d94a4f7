// The fight drawn: the benchmarks' fight (bench/fight_scene.h) and the development arena as
// they are, in a window under SDL's offscreen driver. Reports the draw calls of a frame (the 3D
// scene's and the widgets', health bars included), the time of the game's own phases (input to
// destruction: everything but drawing), the render phase, and how many times a frame the world
// canvases are laid out. Skips when no GL context can be had.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "fight_scene.h"
#include "platform/engine/engine.h"
#include "platform/widgets/widget_system.h"
#include "platform/window/window_loop.h"

namespace gf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Figures {
    std::vector<double> game;    // ms per frame, input to destruction
    std::vector<double> render;  // ms per frame, the render phase
    uint64_t layouts = 0;
    WindowFrameStats draws;
    uint64_t frames = 0;
};

double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void Record(Engine& engine, const WindowSession& session, Figures& f) {
    const FrameProfile& p = engine.profile();
    double game = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(FramePhase::Render); ++i) game += p.seconds[i];
    f.game.push_back(game * 1000.0);
    f.render.push_back(p.seconds[static_cast<size_t>(FramePhase::Render)] * 1000.0);
    f.draws = session.lastFrameStats();
    ++f.frames;
}

void Report(benchmark::State& state, Figures& f, const WidgetSystem* widgets,
            uint64_t layoutsBefore) {
    state.counters["game_ms"] = Median(f.game);
    state.counters["render_ms"] = Median(f.render);
    state.counters["draws_3d"] = f.draws.sceneDrawCalls;
    state.counters["draws_ui"] = f.draws.uiDrawCalls;
    state.counters["draws"] = f.draws.total();
    if (widgets && f.frames)
        state.counters["layouts/frame"] =
            static_cast<double>(widgets->fullLayouts() - layoutsBefore) /
            static_cast<double>(f.frames);
}

std::unique_ptr<WindowSession> OpenWindow(benchmark::State& state, Engine& engine) {
    std::string error;
    std::unique_ptr<WindowSession> session = WindowSession::Open(engine, error);
    if (!session) state.SkipWithError(("no window: " + error).c_str());
    return session;
}

void BM_FightDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    bench::Fight fight(static_cast<int>(state.range(0)), /*headless=*/false);
    std::unique_ptr<WindowSession> session = OpenWindow(state, fight.engine());
    if (!session) return;
    for (int i = 0; i < 120; ++i) {  // the ring closes in, every bar has been drawn
        fight.BeforeFrame();
        session->Frame(kFrame, false);
        fight.AfterFrame();
    }
    const WidgetSystem* widgets = fight.engine().GetSystem<WidgetSystem>();
    const uint64_t layoutsBefore = widgets ? widgets->fullLayouts() : 0;
    Figures f;
    f.game.reserve(1 << 12);
    f.render.reserve(1 << 12);
    for (auto _ : state) {
        fight.BeforeFrame();
        session->Frame(kFrame, false);
        fight.AfterFrame();
        Record(fight.engine(), *session, f);
    }
    Report(state, f, widgets, layoutsBefore);
    state.counters["enemies"] = fight.living();
}
BENCHMARK(BM_FightDrawn)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(300);

// The arena as a player opens it: its six spawners, the hero, the HUD, one enemy of each kind.
void BM_ArenaWindowed(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineSettings s;
    s.fixedFrameTime = kFrame;
    s.seed = 11;
    Engine engine(s);
    engine.Boot();
    engine.LoadSceneNow(std::string_view("dev/arena"));
    std::unique_ptr<WindowSession> session = OpenWindow(state, engine);
    if (!session) return;
    for (int i = 0; i < 120; ++i) session->Frame(kFrame, false);
    const WidgetSystem* widgets = engine.GetSystem<WidgetSystem>();
    const uint64_t layoutsBefore = widgets ? widgets->fullLayouts() : 0;
    Figures f;
    f.game.reserve(1 << 12);
    f.render.reserve(1 << 12);
    for (auto _ : state) {
        session->Frame(kFrame, false);
        Record(engine, *session, f);
    }
    Report(state, f, widgets, layoutsBefore);
}
BENCHMARK(BM_ArenaWindowed)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace gf

BENCHMARK_MAIN();
