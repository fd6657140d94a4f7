// A steady fight allocates nothing: once the fight has grown to its size (every pool and list
// at its length, every sound loaded), a frame with its shots, hits, deaths, spawns and effects
// takes no memory from the heap, ours or the physics and navigation libraries'. The program
// counts every operator new (bench/alloc_counter.cpp).
#include <gtest/gtest.h>

#include <cstdint>

#include "alloc_counter.h"
#include "fight_scene.h"
#include "platform/memory/address_sanitizer.h"
#include "platform/memory/library_allocations.h"

namespace gf {
namespace {

TEST(SteadyFight, AFrameOfAFightMakesNoHeapAllocation) {
    if (GF_ADDRESS_SANITIZER)
        GTEST_SKIP() << "under AddressSanitizer the physics blocks go to the heap";
    bench::Fight fight(60, /*headless=*/true);
    for (int i = 0; i < 900; ++i) fight.Frame();
    const uint64_t deathsBefore = fight.deaths();
    const uint64_t before = bench::HeapAllocationCount();
    for (int i = 0; i < 900; ++i) fight.Frame();
    EXPECT_EQ(bench::HeapAllocationCount() - before, 0u);
    // The window saw the fight at work, not a standstill.
    EXPECT_EQ(fight.living(), 60);
    EXPECT_GT(fight.deaths(), deathsBefore);
}

}  // namespace
}  // namespace gf
