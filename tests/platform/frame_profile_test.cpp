#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/frame_system.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Long against what a loaded machine can steal from a phase (a test that read 2 ms steps
// failed when the scheduler took the process away for a few milliseconds in the wrong phase).
constexpr double kStepSeconds = 0.025;

// A system whose fixed step takes a known, measurable while under the account it names.
class BusyStepSystem final : public FrameSystem {
public:
    explicit BusyStepSystem(FramePhase account) : account_(account) {}
    const char* name() const override { return "busy step"; }
    FramePhase stepPhase() const override { return account_; }
    void PhysicsStep(Engine&, float) override {
        ++steps;
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(kStepSeconds));
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    int steps = 0;

private:
    FramePhase account_;
};

double Seconds(const Engine& engine, FramePhase phase) {
    return engine.profile().seconds[static_cast<size_t>(phase)];
}

// The fixed-step loop keeps each system's time under the account that system names, once per
// step and afresh each frame: a crowd's cost must not be read as the physics world's.
TEST(FrameProfile, TheFixedStepKeepsEachSystemsTimeUnderItsOwnAccountPerFrame) {
    test::SceneFixture f;
    auto busy = std::make_unique<BusyStepSystem>(FramePhase::Navigation);
    BusyStepSystem* system = busy.get();
    f.engine().AddSystem(std::move(busy));

    f.time().fixedDeltaTime = 1.0f / 120.0f;  // two fixed steps in each 1/60 s frame
    f.Frames(3);
    ASSERT_EQ(system->steps % 2, 0);
    ASSERT_GE(system->steps, 4);

    // Both steps of this frame, and not the earlier frames' (six steps).
    EXPECT_GE(Seconds(f.engine(), FramePhase::Navigation), 2 * kStepSeconds);
    EXPECT_LT(Seconds(f.engine(), FramePhase::Navigation), 5 * kStepSeconds);
    EXPECT_LT(Seconds(f.engine(), FramePhase::Physics), kStepSeconds);
    EXPECT_LT(Seconds(f.engine(), FramePhase::FixedSteps), kStepSeconds);
    EXPECT_STREQ(FramePhaseName(FramePhase::Navigation), "navigation");
}

}  // namespace
}  // namespace gf
