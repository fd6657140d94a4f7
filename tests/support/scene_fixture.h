// A scene to tell stories in: spawn nodes and components, simulate seconds, read what happened.
//
//   SceneFixture f;
//   auto* door = f.Spawn("Door")->AddComponent<Door>();
//   f.Simulate(0.5f);
//   EXPECT_TRUE(door->open);
#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace gf::test {

class SceneFixture {
public:
    /// Fixed 1/60 s frames, in-memory save store, the real content folder.
    explicit SceneFixture(const EngineSettings& settings = Defaults())
        : engine_(std::make_unique<Engine>(settings)) {
        engine_->Boot();
    }

    static EngineSettings Defaults() {
        EngineSettings s;
        s.fixedFrameTime = 1.0f / 60.0f;
        s.seed = 7;
        return s;
    }

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    Time& time() { return engine_->time(); }

    Node* Spawn(std::string name, Node* parent = nullptr) {
        return scene().CreateNode(std::move(name), parent);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(0.0f);
    }
    /// Runs whole frames until `seconds` of real time have passed.
    void Simulate(float seconds) {
        const double until = time().unscaledTime + seconds - 1e-9;
        while (time().unscaledTime < until) engine_->Frame(0.0f);
    }

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace gf::test
