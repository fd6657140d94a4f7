// A sound first played in the middle of a fight (the hero's first pickup) must find its clip
// read already, when its source came into the scene, not stop the frame for the disk.
#include <gtest/gtest.h>

#include <cstdint>

#include "alloc_counter.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/node.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(SteadyAudio, ASourcesFirstPlayAmongOthersReadsNothingAndAllocatesNothing) {
    test::SceneFixture f;
    auto* warm = f.Spawn("Shots")->AddComponent<AudioSource>();
    warm->clip = "Shot";
    // Set after the source was made, as code that builds its sources does.
    auto* pickup = f.Spawn("Pickup")->AddComponent<AudioSource>();
    pickup->clip = "Pickup";
    f.Frames(1);
    warm->PlayOneShot();

    const uint64_t before = bench::AllocationCount();
    pickup->PlayOneShot();
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace gf
