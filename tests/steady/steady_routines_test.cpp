// Routines start all the time in a fight (a strike's turn, a hit's flash), and how many run at
// once drifts up as a fight goes on: a new high must come to the heap a handful of times, as a
// vector's growth does, not once for every routine beyond the last high.
#include <gtest/gtest.h>

#include <cstdint>

#include "alloc_counter.h"
#include "platform/routines/routine.h"
#include "probe_component.h"
#include "scene_fixture.h"

namespace gf {
namespace {

Routine WaitsAFrame(int* finished) {
    co_await NextFrame{};
    ++*finished;
}

TEST(SteadyRoutines, ANewHighOfRoutinesAtOnceTakesAFewBlocksNotOneEach) {
    test::SceneFixture f;
    auto* owner = f.Spawn("Owner")->AddComponent<ProbeComponent>();
    int finished = 0;
    // Rounds of ever more routines at once, each round a new high.
    uint64_t allocations = 0;
    int started = 0;
    for (int atOnce = 50; atOnce <= 1000; atOnce += 50) {
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < atOnce; ++i) owner->StartRoutine(WaitsAFrame(&finished));
        allocations += bench::AllocationCount() - before;
        started += atOnce;
        f.Frames(2);
    }
    EXPECT_EQ(finished, started);
    // 1,000 at once: frames in chunks of 8, 8, 16, ... 512, and the scheduler's list doubling.
    EXPECT_LE(allocations, 40u) << allocations;
}

}  // namespace
}  // namespace gf
