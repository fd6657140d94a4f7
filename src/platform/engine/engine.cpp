/*
 * Sets up the engine's facilities, loads scenes and drives each frame through its phases. The
 * constructor opens storage, makes the scene and adds the registered systems; Boot then reads the
 * layer table and the build list that index-based loading needs. Frame updates the clock, runs
 * input, the fixed steps, the per-frame work and destruction, and then opens a requested scene
 * before rendering. A phase clock charges the elapsed time to one account at a time. Systems are
 * called in the order they were added.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/system_registry.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

// The most recently built engine that is still alive. Engines nest: each remembers the one before
// it, so destroying them in reverse order brings the outer one back.
Engine* g_current = nullptr;

std::string DefaultContentDir() {
#ifdef GF_CONTENT_DIR
    return GF_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace

// Keeps one running account and reads the clock only when the work changes account: one read
// per phase boundary for the whole frame, and the fixed-step loop split by system without a
// pair of clock reads per system and step.
class PhaseClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    PhaseClock(FrameProfile& profile, FramePhase phase)
        : profile_(profile), phase_(phase), start_(std::chrono::steady_clock::now()) {}
    PhaseClock(const PhaseClock&) = delete;
    PhaseClock& operator=(const PhaseClock&) = delete;

    /// Closes the running account (if any) and opens `phase`'s; Count opens none.
    TimePoint Switch(FramePhase phase) {
        // Staying in the same phase costs no clock read; the open account simply runs on.
        // Otherwise one reading both ends the old account and starts the new one, so no time falls
        // between them.
        if (phase == phase_) return start_;
        const auto now = std::chrono::steady_clock::now();
        if (phase_ != FramePhase::Count)
            profile_.seconds[static_cast<size_t>(phase_)] +=
                std::chrono::duration<double>(now - start_).count();
        phase_ = phase;
        start_ = now;
        return now;
    }
    TimePoint started() const { return start_; }

private:
    FrameProfile& profile_;
    FramePhase phase_;
    TimePoint start_;
};

// There is no default case, so a compiler that checks switches can point out a phase added without
// a name. Count and out-of-range values give "?".
const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::FixedSteps:
            return "fixed steps";
        case FramePhase::Navigation:
            return "navigation";
        case FramePhase::Physics:
            return "physics";
        case FramePhase::FrameSteps:
            return "frame steps";
        case FramePhase::Routines:
            return "routines and delayed calls";
        case FramePhase::Animation:
            return "animation";
        case FramePhase::LateFrame:
            return "late frame";
        case FramePhase::Tweens:
            return "tweens";
        case FramePhase::Destroy:
            return "destruction";
        case FramePhase::Render:
            return "render and audio";
        case FramePhase::Count:
            break;
    }
    return "?";
}

Engine::Engine(EngineSettings settings)
    : settings_(std::move(settings)),
      resources_(settings_.contentDir.empty() ? DefaultContentDir() : settings_.contentDir),
      content_(resources_, layers_),
      defaultAnalytics_(analyticsFile_),
      defaultSocial_(analyticsFile_),
      analytics_(&defaultAnalytics_),
      social_(&defaultSocial_) {
    // Filled in so that settings() reports the folder actually in use.
    if (settings_.contentDir.empty()) settings_.contentDir = resources_.contentDir();
    // Set before the scene and systems are made, so code running in their constructors can already
    // call Current().
    previous_ = g_current;
    g_current = this;
    time_.forcedFrameTime = settings_.fixedFrameTime;
    content_.SetReverseRoots(settings_.reverseSceneRoots);
    if (!settings_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings_.dataDir, ec);
        if (ec) log::Error("data directory {} cannot be made: {}", settings_.dataDir, ec.message());
        prefs_.Open(settings_.dataDir);
        analyticsFile_.Open(
            (std::filesystem::path(settings_.dataDir) / "analytics.jsonl").string());
    }
    scene_ = std::make_unique<Scene>(*this);
    scene_->random().Seed(settings_.seed);
    // A factory may return null to leave its system out of this engine.
    for (const SystemFactory& factory : SystemRegistry::Get().Sorted())
        if (auto system = factory.make(*this)) AddSystem(std::move(system));
}

Engine::~Engine() {
    // Nodes first: their components may still hold on to the systems while they go.
    scene_.reset();
    systems_.clear();
    systemsByType_.clear();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

// Null brings back the built-in client, so the pointer is valid at all times. A replacement must
// outlive its use here.
void Engine::UseAnalyticsClient(AnalyticsClient* client) {
    analytics_ = client ? client : &defaultAnalytics_;
}
void Engine::UseSocialClient(SocialClient* client) {
    social_ = client ? client : &defaultSocial_;
}

bool Engine::Boot() {
    bool ok = true;
    // Problems are gathered and logged together at the end, so one bad file does not hide errors
    // in the other.
    std::vector<std::string> errors;
    nlohmann::json j;
    std::string error;
    if (resources_.ReadJson("layers.json", j, error)) {
        layers_.Load(j, "layers.json", errors);
    } else {
        errors.push_back(error);
    }
    // Cleared first, so calling Boot again replaces the list instead of adding to it.
    buildList_.clear();
    if (resources_.ReadJson("build.json", j, error)) {
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
            errors.push_back("build.json: /scenes: expected an array of scene names");
        } else {
            for (size_t i = 0; i < j["scenes"].size(); ++i) {
                // A bad entry is reported and left out, so later scenes take lower indices: ["a",
                // 3, "b"] puts b at 1.
                if (!j["scenes"][i].is_string())
                    errors.push_back("build.json: /scenes/" + std::to_string(i) +
                                     ": expected a scene name");
                else
                    buildList_.push_back(j["scenes"][i].get<std::string>());
            }
        }
    } else {
        errors.push_back(error);
    }
    for (const std::string& e : errors) {
        log::Error(e);
        ok = false;
    }
    return ok;
}

// --- scenes
// ---------------------------------------------------------------------------------------

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::Error("no scene with build index {} (the build has {})", buildIndex, sceneCount());
        return;
    }
    // Only recorded here; the load happens late in Frame. A second request before then replaces
    // the first.
    pendingLoad_ = buildList_[buildIndex];
}

void Engine::LoadScene(std::string_view name) {
    pendingLoad_ = std::string(name);
}

bool Engine::LoadSceneNow(std::string_view name) {
    // Systems hear of the unloading while the old nodes still exist.
    for (auto& s : systems_) s->SceneUnloading(*this);
    scene_->DestroyAllExceptSurvivors();
    // Counted first because the count is part of the seed below: the first load adds 1, the second
    // 2.
    ++sceneLoads_;
    // Each load reseeds, so a level plays the same from the same seed however it was reached.
    scene_->random().Seed(settings_.seed * 0x9E3779B97F4A7C15ull + sceneLoads_);
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    activeSceneIndex_ = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
    activeSceneName_ = std::string(name);
    std::vector<std::string> errors;
    const bool ok = content_.LoadScene(*scene_, name, errors);
    // Sent even when the load failed, so each unloading notice is matched by a loaded one.
    for (auto& s : systems_) s->SceneLoaded(*this);
    return ok;
}

void Engine::ApplyPendingLoad() {
    if (!pendingLoad_) return;
    // The request is taken out and cleared before loading, so a LoadScene call made during the
    // load survives and is served next frame.
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    LoadSceneNow(name);
}

// --- the frame
// ------------------------------------------------------------------------------------

void Engine::AddSystem(std::unique_ptr<FrameSystem> system) {
    systems_.push_back(std::move(system));
    systemsByType_.clear();  // a later system may be the first of its type asked for
}

size_t Engine::NextSystemSlot() {
    // Shared by all engines in the process, so a type has the same slot in each of them. Atomic,
    // since types may first be asked for on different threads.
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::SetAppPaused(bool paused) {
    scene_->BroadcastAppPaused(paused);
}

// Turns the frame's time into whole fixed steps and carries the rest over. With a step of 0.02 and
// an empty accumulator, a frame of 0.05 runs two steps and leaves about 0.01 for the next.
void Engine::RunPhysics(PhaseClock& clock) {
    clock.Switch(FramePhase::FixedSteps);
    scene_->RunFirstEnabled();
    physicsAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    // Bounded: a frame never owes more steps than its longest possible duration needs.
    const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime / step)) + 1;
    int steps = 0;
    while (physicsAccumulator_ >= step && steps < maxSteps) {
        // Code run inside a step sees the step length as deltaTime. The frame's own value is put
        // back after the loop, before the per-frame phases use it.
        time_.deltaTime = step;
        clock.Switch(FramePhase::FixedSteps);
        scene_->RunPhysicsSteps();
        for (auto& s : systems_) {
            // Each system's step is charged to the phase it names; neighbours with the same phase
            // share one account without another clock read.
            clock.Switch(s->stepPhase());
            s->PhysicsStep(*this, step);
        }
        // Advanced before the routines resume, so they see the time and count of the step just
        // finished.
        time_.fixedTime += step;
        ++time_.physicsStepCount;
        clock.Switch(FramePhase::FixedSteps);
        scene_->routines().ResumePhysicsStep(time_);
        physicsAccumulator_ -= step;
        ++steps;
    }
    // At the cap the remaining time is dropped, so one slow frame does not burden the next. With a
    // maximum of 0.25 and a step of 0.1 the cap is 4. A time scale above 1 can reach it, because
    // scaling comes after the frame time is limited.
    if (steps == maxSteps) physicsAccumulator_ = 0.0;
    time_.deltaTime = frameDelta;
}

void Engine::Frame(float realSeconds) {
    // A forced frame time wins over the argument, and a negative argument counts as zero.
    const float real = time_.forcedFrameTime ? *time_.forcedFrameTime : std::max(0.0f, realSeconds);
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    // Limited first, then scaled: 0.5 real seconds with a maximum of 0.1 and a scale of 2 gives
    // 0.2. The unscaled time keeps the full 0.5.
    time_.deltaTime = std::min(real, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    profile_.seconds.fill(0.0);  // the accounts add up: the fixed-step ones run once per step

    PhaseClock clock(profile_, FramePhase::Input);
    const auto frameStart = clock.started();
    for (auto& s : systems_) s->Input(*this);
    RunPhysics(clock);  // under its three accounts
    clock.Switch(FramePhase::FrameSteps);
    // RunPhysics already made this call, but the fixed steps since then may have changed the
    // scene.
    scene_->RunFirstEnabled();
    scene_->RunFrameSteps();
    clock.Switch(FramePhase::Routines);
    scene_->routines().ResumeFrame(time_);
    scene_->delayedCalls().Run(time_);
    clock.Switch(FramePhase::Animation);
    for (auto& s : systems_) s->Animate(*this);
    clock.Switch(FramePhase::LateFrame);
    scene_->RunLateFrameSteps();
    clock.Switch(FramePhase::Tweens);
    for (auto& s : systems_) s->Tweens(*this);
    clock.Switch(FramePhase::Destroy);
    // Destruction comes before the scene change, and both before rendering, so Render already
    // works with the newly loaded scene.
    scene_->FlushDestroyed();
    ApplyPendingLoad();
    clock.Switch(FramePhase::Render);
    for (auto& s : systems_) s->Render(*this);
    // Count closes the render account and opens none. The total uses the same first and last
    // readings as the accounts, so the phases add up to it apart from rounding.
    const auto frameEnd = clock.Switch(FramePhase::Count);
    profile_.total = std::chrono::duration<double>(frameEnd - frameStart).count();
}

}  // namespace gf
