/*
 * Runs coroutine routines and delayed calls on a scene whose frames the tests advance by hand.
 * Starting a routine runs its body at once up to the first wait, and the kind of wait then decides
 * when it resumes: scaled or real seconds, the next frame, a condition or a physics step. The
 * other half is about lifetime: a routine goes when it is stopped or when its owner is deactivated
 * or destroyed, and guard objects inside the routines make that moment visible.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "probe_component.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Each routine appends to `log` so the story can be read back.
Routine CountSeconds(std::vector<double>* log, const Time* time, int times, bool real) {
    for (int i = 0; i < times; ++i) {
        if (real)
            co_await WaitRealSeconds{1.0f};
        else
            co_await WaitSeconds{1.0f};
        log->push_back(real ? time->unscaledTime : time->time);
    }
}

Routine Frames(int* counter) {
    // Never finishes by itself. Counting comes before the wait, so the start itself already counts
    // once.
    while (true) {
        ++*counter;
        co_await NextFrame{};
    }
}

// A local of a coroutine lives in the coroutine's frame, so this destructor setting the flag shows
// that the frame was destroyed.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Routine HoldsAGuard(bool* destroyed) {
    Guard g{destroyed};
    // Far longer than any test here simulates, so the flag can only be set by the routine being
    // stopped.
    co_await WaitSeconds{1000.0f};
}

class RoutinesTest : public ::testing::Test {
protected:
    // Must stay declared before owner, whose initialiser spawns through it: members are
    // initialised in declaration order.
    test::SceneFixture f;
    ProbeComponent* owner = f.Spawn("Owner")->AddComponent<ProbeComponent>();
};

TEST_F(RoutinesTest, GameSecondsStopWhileTheTimeScaleIsZeroAndRealSecondsDoNot) {
    std::vector<double> game, real;
    owner->StartRoutine(CountSeconds(&game, &f.time(), 3, false));
    owner->StartRoutine(CountSeconds(&real, &f.time(), 3, true));
    // After 1.5 s both routines have woken once. With the scale at zero, real time goes on to 3.5
    // s, giving wakes at 2 and 3, while game time stays at 1.5. The last 2 s take game time to
    // 3.5, which brings its second and third wakes.
    f.Simulate(1.5f);
    f.time().timeScale = 0.0f;
    f.Simulate(2.0f);
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(real.size(), 3u);
    f.time().timeScale = 1.0f;
    f.Simulate(2.0f);
    ASSERT_EQ(game.size(), 3u);
    // A wait can only end on a frame, so the reading may be off by up to one frame of 1/60 s.
    EXPECT_NEAR(game[2], 3.0, 1.0 / 60 + 1e-6);
}

TEST_F(RoutinesTest, NextFrameResumesOncePerFrameStartingWithTheNext) {
    int count = 0;
    owner->StartRoutine(Frames(&count));
    EXPECT_EQ(count, 1);  // ran to its first wait at once
    f.Frames(3);
    EXPECT_EQ(count, 4);
}

TEST_F(RoutinesTest, ConditionAndPhysicsStepWaits) {
    bool flag = false;
    int phase = 0;
    // The pointers are parameters and not captures because a coroutine copies its parameters into
    // its frame, while captures stay in the lambda object.
    auto waiter = [](bool* flag, int* phase) -> Routine {
        co_await WaitUntil{[flag] { return *flag; }};
        *phase = 1;
        co_await NextPhysicsStep{};
        *phase = 2;
    };
    owner->StartRoutine(waiter(&flag, &phase));
    f.Frames(5);
    EXPECT_EQ(phase, 0);
    flag = true;
    f.Frames(1);
    EXPECT_EQ(phase, 1);
    const uint64_t steps = f.time().physicsStepCount;
    f.Frames(2);
    EXPECT_EQ(phase, 2);
    EXPECT_GT(f.time().physicsStepCount, steps);
}

TEST_F(RoutinesTest, StoppingOneOrAllDestroysTheirFrames) {
    bool a = false, b = false, c = false;
    RoutineId ida = owner->StartRoutine(HoldsAGuard(&a));
    owner->StartRoutine(HoldsAGuard(&b));
    owner->StartRoutine(HoldsAGuard(&c));
    owner->StopRoutine(ida);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    owner->StopAllRoutines();
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
    EXPECT_EQ(f.scene().routines().LiveCount(), 0u);
}

TEST_F(RoutinesTest, FinishedFramesAreReusedForTheNextRoutines) {
    // Three at a time, started and stopped over and over: after the first round the frames
    // come back from the pool and no new storage is taken.
    bool flags[3] = {};
    auto round = [&] {
        for (bool& flag : flags) owner->StartRoutine(HoldsAGuard(&flag));
        owner->StopAllRoutines();
    };
    round();
    // The counts are not tied to this fixture, so frames may be pooled already. Hence at least
    // three, with the later rounds compared against this baseline.
    const size_t pooled = routine_frames::FreeCount();
    const size_t live = routine_frames::LiveCount();
    ASSERT_GE(pooled, 3u);
    for (int i = 0; i < 50; ++i) round();
    EXPECT_EQ(routine_frames::FreeCount(), pooled);
    EXPECT_EQ(routine_frames::LiveCount(), live);
}

TEST_F(RoutinesTest, NoRoutineOutlivesItsOwnerOrItsOwnersActivation) {
    bool destroyedWithOwner = false, stoppedByDeactivation = false;
    ProbeComponent* other = f.Spawn("Other")->AddComponent<ProbeComponent>();
    other->StartRoutine(HoldsAGuard(&stoppedByDeactivation));
    owner->StartRoutine(HoldsAGuard(&destroyedWithOwner));
    // Deactivation stops the routine within the call, whereas Destroy below leaves it alive until
    // the frame ends.
    other->node()->SetActive(false);
    EXPECT_TRUE(stoppedByDeactivation);
    owner->node()->Destroy();
    EXPECT_FALSE(destroyedWithOwner);  // only at the end of the frame
    f.Frames(1);
    EXPECT_TRUE(destroyedWithOwner);
}

TEST_F(RoutinesTest, ARoutineCannotStartOnAnInactiveNode) {
    int count = 0;
    owner->node()->SetActive(false);
    const size_t errors = log::ErrorCount();
    // The returned id tests false when the start is refused, and exactly one error is logged.
    EXPECT_FALSE(owner->StartRoutine(Frames(&count)));
    EXPECT_EQ(count, 0);  // its body never ran
    f.Frames(2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log::ErrorCount(), errors + 1);
    EXPECT_EQ(f.scene().routines().LiveCount(), 0u);
}

TEST_F(RoutinesTest, ARoutineMayStopItselfAndItsOwner) {
    int after = 0;
    auto selfStopping = [](ProbeComponent* self, int* after) -> Routine {
        co_await NextFrame{};
        self->StopAllRoutines();
        ++*after;  // the frame stays alive until the routine suspends again
        co_await NextFrame{};
        ++*after;
    };
    owner->StartRoutine(selfStopping(owner, &after));
    // The first frame resumes the routine, which stops itself, counts once and suspends. The other
    // two frames find nothing to resume, so the second increment never happens.
    f.Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.scene().routines().LiveCount(), 0u);
}

TEST_F(RoutinesTest, DelayedCallsRunOnScaledTimeAndDieWithTheirOwner) {
    int fired = 0, realFired = 0, cancelled = 0, orphaned = 0;
    owner->CallLater(1.0f, [&] { ++fired; });
    owner->CallLater(
        1.0f, [&] { ++realFired; }, true);
    // This call and the doomed node's would both be due at 0.5 s of game time, before the first
    // call's 1 s. When fired reaches 1 their time has passed, so their zeros mean they were
    // dropped, not merely late.
    const uint64_t id = owner->CallLater(0.5f, [&] { ++cancelled; });
    ProbeComponent* doomed = f.Spawn("Doomed")->AddComponent<ProbeComponent>();
    doomed->CallLater(0.5f, [&] { ++orphaned; });
    owner->CancelCall(id);
    doomed->node()->Destroy();
    f.time().timeScale = 0.5f;
    f.Simulate(1.2f);
    EXPECT_EQ(fired, 0);  // 0.6 s of game time so far
    EXPECT_EQ(realFired, 1);
    // Brings real time to 2.2 s, which at half scale is 1.1 s of game time, just past the first
    // call's delay.
    f.Simulate(1.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(orphaned, 0);
}

}  // namespace
}  // namespace gf
