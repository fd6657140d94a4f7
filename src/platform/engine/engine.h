// The engine: owns the scene and every facility, loads scenes by build index, and runs the
// frame as a fixed sequence of named phases (see docs/architecture.md).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_clients.h"
#include "platform/content/content_loader.h"
#include "platform/engine/frame_phase.h"
#include "platform/engine/frame_system.h"
#include "platform/layers/layer_table.h"
#include "platform/math/math.h"
#include "platform/prefs/prefs.h"
#include "platform/resources/resources.h"
#include "platform/time/time.h"

namespace gf {

class PhaseClock;
class Scene;

struct EngineSettings {
    std::string contentDir;  // default: the source tree's content/
    /// Save store, log and analytics; empty keeps everything in memory (tests).
    std::string dataDir;
    uint64_t seed = 1;
    std::optional<float> fixedFrameTime;
    bool headless = true;
    /// Builds every scene file's top-level nodes last to first: nothing may depend on their order.
    bool reverseSceneRoots = false;
};

struct FrameProfile {
    std::array<double, static_cast<size_t>(FramePhase::Count)> seconds{};
    double total = 0.0;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; code that has no node at hand (singleton look-up) reaches it here.
    static Engine& Current();
    static Engine* CurrentOrNull();

    /// Reads the layer table and the build list. False (with the errors logged) when either is
    /// unusable; the engine still runs, with no scenes.
    bool Boot();

    const EngineSettings& settings() const { return settings_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scene& scene() { return *scene_; }
    Prefs& prefs() { return prefs_; }
    Resources& resources() { return resources_; }
    ContentLoader& content() { return content_; }
    const LayerTable& layers() const { return layers_; }
    LayerTable& layers() { return layers_; }

    AnalyticsClient& analytics() { return *analytics_; }
    SocialClient& social() { return *social_; }
    /// What the default clients wrote in this run, one JSON object a line, without time stamps.
    const std::vector<std::string>& analyticsLines() const { return analyticsFile_.written(); }
    /// Replaces a client (tests); the engine does not take ownership.
    void UseAnalyticsClient(AnalyticsClient* client);
    void UseSocialClient(SocialClient* client);

    // --- scenes ---------------------------------------------------------------------------------
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    /// Build index of the loaded scene; -1 for a scene opened by name that is not in the list.
    int activeSceneIndex() const { return activeSceneIndex_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    /// Opens a scene at the end of this frame, replacing the current one.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    /// Opens a scene now; only outside a frame (start-up, tests).
    bool LoadSceneNow(std::string_view name);
    uint64_t sceneLoadCount() const { return sceneLoads_; }

    // --- the frame ------------------------------------------------------------------------------
    /// One frame that took `realSeconds` (ignored when a frame time is forced).
    void Frame(float realSeconds);
    void AddSystem(std::unique_ptr<FrameSystem> system);
    /// The first system that is a T. Looked up once per type and kept: a frame asks for systems
    /// dozens of times (every physics query, every camera look-up), and a cast through the
    /// whole list each time compares type names system by system.
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        if (slot < systemsByType_.size() && systemsByType_[slot].found)
            return static_cast<T*>(systemsByType_[slot].system);
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (slot >= systemsByType_.size()) systemsByType_.resize(slot + 1);
        systemsByType_[slot] = {found, true};
        return found;
    }
    /// The app went to the background (true) or came back (false).
    void SetAppPaused(bool paused);
    const FrameProfile& profile() const { return profile_; }

    /// The drawable size in pixels; the window sets it, headless runs keep the portrait default.
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    /// One number per system type asked for, counted from 0 in the order first asked.
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    struct KnownSystem {
        void* system = nullptr;  // the T* found, read back as a T* by the slot's own type
        bool found = false;      // looked up (a null system is an answer too)
    };

    void ApplyPendingLoad();
    void RunPhysics(PhaseClock& clock);

    EngineSettings settings_;
    Engine* previous_ = nullptr;
    Time time_;
    Prefs prefs_;
    Resources resources_;
    LayerTable layers_;
    ContentLoader content_;
    JsonLinesFile analyticsFile_;
    JsonLinesAnalytics defaultAnalytics_;
    JsonLinesSocial defaultSocial_;
    AnalyticsClient* analytics_;
    SocialClient* social_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
    mutable std::vector<KnownSystem> systemsByType_;  // by SystemSlot; cleared when systems change
    std::vector<std::string> buildList_;
    std::optional<std::string> pendingLoad_;
    int activeSceneIndex_ = -1;
    std::string activeSceneName_;
    uint64_t sceneLoads_ = 0;
    double physicsAccumulator_ = 0.0;
    FrameProfile profile_;
    bool quitRequested_ = false;
    Vec2 screenSize_{540.0f, 960.0f};
};

}  // namespace gf
