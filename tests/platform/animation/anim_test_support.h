// Shared bits of the animation tests: controllers from inline JSON, and a component that
// records the animation events it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/anim_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "scene_fixture.h"

namespace gf {

/// Records each event as (frame, argument); registered by the test program.
class EventProbe final : public Component {
    GF_TYPE(EventProbe)

public:
    static void Describe(TypeBuilder<EventProbe>& t);
    struct Call {
        uint64_t frame;
        int arg;
    };
    std::vector<Call> hits;
    std::vector<std::string> words;
    void OnHit(int arg) { hits.push_back({time().frameCount, arg}); }
    void OnWord(std::string w) { words.push_back(std::move(w)); }
};

namespace test {

inline const AnimController* Controller(Engine& engine, const std::string& path,
                                        const std::string& json) {
    std::vector<std::string> errors;
    auto c = AnimController::FromJson(nlohmann::json::parse(json), path, errors);
    EXPECT_TRUE(c) << (errors.empty() ? "" : errors.front());
    return c ? engine.GetSystem<AnimationSystem>()->AddController(path, std::move(c)) : nullptr;
}

}  // namespace test
}  // namespace gf
