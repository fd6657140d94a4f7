// The game as the app starts it: the bootstrap scene, then the saved level, with analytics
// recorded instead of written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/analytics_clients.h"
#include "scene_fixture.h"

namespace gf::test {

struct RecordedAnalytics final : AnalyticsClient {
    std::vector<std::string> events;  // "start Level_1 Loop0"
    int initializations = 0;
    void Initialize() override { ++initializations; }
    void NewProgressionEvent(ProgressionStatus status, std::string_view name) override {
        const char* s = status == ProgressionStatus::Start      ? "start"
                        : status == ProgressionStatus::Complete ? "complete"
                                                                : "fail";
        events.push_back(std::string(s) + " " + std::string(name));
    }
};

/// A social client whose initialisation completes only when the test says so.
struct SlowSocial final : SocialClient {
    bool ready = false;
    int initializeCalls = 0;
    int activations = 0;
    bool IsInitialized() const override { return ready; }
    void Initialize() override { ++initializeCalls; }
    void ActivateApp() override { ++activations; }
};

class GameFixture {
public:
    explicit GameFixture(std::string dataDir = {}, std::string contentDir = {})
        : fixture_(Settings(std::move(dataDir), std::move(contentDir))) {
        engine().UseAnalyticsClient(&analytics);
        engine().UseSocialClient(&social);
    }

    static EngineSettings Settings(std::string dataDir, std::string contentDir = {}) {
        EngineSettings s = SceneFixture::Defaults();
        s.fixedFrameTime = 0.02f;
        s.dataDir = std::move(dataDir);
        if (!contentDir.empty()) s.contentDir = std::move(contentDir);
        return s;
    }

    /// Opens the bootstrap scene, runs the frame in which it opens the saved level and the
    /// level's first frame.
    void Launch() {
        if (engine().buildList().empty()) {
            ADD_FAILURE() << "no build list in " << engine().resources().contentDir();
            return;
        }
        engine().LoadSceneNow(engine().buildList()[0]);
        fixture_.Frames(2);
    }

    Engine& engine() { return fixture_.engine(); }
    Scene& scene() { return fixture_.scene(); }
    Time& time() { return fixture_.time(); }
    void Frames(int n) { fixture_.Frames(n); }
    void Simulate(float seconds) { fixture_.Simulate(seconds); }
    int Pref(const char* key) { return engine().prefs().GetInt(key); }

    RecordedAnalytics analytics;
    SlowSocial social;

private:
    SceneFixture fixture_;
};

}  // namespace gf::test
