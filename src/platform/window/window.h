// The game's window: a resizable, high-DPI aware portrait window with an OpenGL 3.3 core
// context, made current on the calling thread. SDL stays behind this header.
#pragma once

#include <memory>
#include <string>

#include "platform/math/math.h"

namespace gf {

struct WindowSettings {
    std::string title = "Gatefall";
    /// Size in screen units (points); the drawable may have more pixels on a high-DPI screen.
    int width = 540;
    int height = 960;
    /// Samples per pixel for edge smoothing; falls back to none where the driver has no MSAA.
    int multisamples = 4;
};

enum class WindowError { None, NoDisplay, Failed };

class Window {
public:
    /// Opens the window. nullptr with `error` set when it cannot: `NoDisplay` when there is no
    /// display to show it on (and SDL_VIDEODRIVER did not ask for an offscreen one).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, WindowError& kind,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pixels of the GL framebuffer.
    Vec2 drawableSize() const;
    /// Screen units of the window (pointer events arrive in these).
    Vec2 windowSize() const;
    void Swap();
    /// The SDL window and GL context, for the parts of src/platform that talk to SDL.
    void* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    const char* videoDriver() const;

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace gf
