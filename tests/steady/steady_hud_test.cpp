// A steady frame of play with the in-play HUD up takes nothing from the heap, and the whole user
// interface (labels, bar, joystick, strip, the world's bars) reaches GL in a few draw calls: the
// sprites share the font's texture. Drawn in a window under SDL's offscreen driver; skips where no
// GL context can be had.
#include <gtest/gtest.h>

#include <cstdint>

#include "alloc_counter.h"
#include "hud_scene.h"
#include "platform/memory/library_allocations.h"
#include "platform/scene/node.h"
#include "platform/widgets/group.h"

namespace gf {
namespace {

TEST(SteadyHud, AFrameWithTheHudUpAllocatesNothingAndDrawsInFewCalls) {
    bench::HudScene scene;
    if (!scene.ok()) GTEST_SKIP() << "no window: " << scene.error();
    // The HUD as the player sees it in a fight: every part shown, none faded.
    Node* status = scene.engine().scene().FindPath("HUD/InPlay/Status");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->activeInHierarchy());
    ASSERT_EQ(status->GetComponent<Group>()->alpha, 1.0f);

    const uint64_t before = bench::HeapAllocationCount();
    scene.Frames(60);
    EXPECT_EQ(bench::HeapAllocationCount() - before, 0u);
    EXPECT_LE(scene.session().lastFrameStats().uiDrawCalls, 4u);
}

}  // namespace
}  // namespace gf
