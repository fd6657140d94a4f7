// The rumble facility: every request counted with its strength (clamped to 0..1) and length;
// without a device, or where devices may not be opened, a request plays nothing and fails
// nothing.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/rumble.h"

namespace gf {
namespace {

TEST(Rumble, RequestsAreCountedAndClampedWhetherOrNotADeviceTakesThem) {
    for (bool allowDevices : {false, true}) {
        SCOPED_TRACE(allowDevices);
        Rumble rumble;
        rumble.AllowDevices(allowDevices);
        const bool device = rumble.HasDevice();
        if (!allowDevices) {
            EXPECT_FALSE(device);
        }
        struct Case {
            float strength;
            uint32_t ms;
            float played;
        };
        uint64_t n = 0;
        for (Case c : {Case{0.5f, 80, 0.5f}, Case{1.7f, 400, 1.0f}, Case{-0.2f, 10, 0.0f}}) {
            EXPECT_EQ(rumble.Play(c.strength, c.ms), device);
            EXPECT_EQ(rumble.requests(), ++n);
            EXPECT_EQ(rumble.lastStrength(), c.played);
            EXPECT_EQ(rumble.lastMilliseconds(), c.ms);
        }
    }
}

// A headless engine (tests, the test driver) never opens the system's devices.
TEST(Rumble, AHeadlessEngineReachesNoDevice) {
    Engine engine;
    Rumble* rumble = Rumble::Current();
    ASSERT_NE(rumble, nullptr);
    EXPECT_EQ(rumble, &engine.GetSystem<InputSystem>()->rumble());
    EXPECT_FALSE(rumble->HasDevice());
    EXPECT_FALSE(rumble->Play(1.0f, 100));
    EXPECT_EQ(rumble->requests(), 1u);
}

}  // namespace
}  // namespace gf
