// With no display and no explicit offscreen driver the window refuses to open, so the game can
// say how to run headless instead of running where nobody can see it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/window.h"

namespace gf {
namespace {

TEST(Window, RefusesToOpenWithoutADisplay) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    WindowError kind = WindowError::None;
    std::string error;
    auto window = Window::Open(WindowSettings{}, kind, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(kind, WindowError::NoDisplay);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace gf
