/*
 * Opens an SDL window with an OpenGL 3.3 core context and owns both, along with the SDL subsystems
 * they need, until the Window is destroyed. Open starts SDL, refuses a driver nobody can see, then
 * tries to create window and context with multisampling and, if that fails, once more without. The
 * handles are stored as void pointers and cast back to SDL types at each use.
 */
#include "platform/window/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace gf {
namespace {

SDL_Window* AsWindow(void* w) {
    return static_cast<SDL_Window*>(w);
}

// SDL falls back to its offscreen or dummy driver when it finds no display; the game then would
// run in a window nobody can see. Only an explicit SDL_VIDEODRIVER may choose those.
bool IsInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL reads these when it creates the window and context, so they must be set before each attempt.
// A value of 4 asks for one multisample buffer with 4 samples; 1 or 0 asks for none.
void SetContextAttributes(int multisamples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples > 1 ? multisamples : 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, WindowError& kind,
                                     std::string& error) {
    kind = WindowError::None;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        kind = WindowError::NoDisplay;
        error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as no request. No Window exists yet, so the
    // subsystems are released by hand here.
    if (IsInvisibleDriver(driver) && !(requested && *requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        kind = WindowError::NoDisplay;
        error = "no display found";
        return nullptr;
    }

    // From here on the destructor releases the subsystems on every return that fails.
    std::unique_ptr<Window> w(new Window);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    // With 4 samples requested the passes use 4, then 0. With 0 requested the first failure ends
    // the loop. The window is rebuilt too, because multisampling is part of the pixel format it
    // was created with.
    for (int samples : {settings.multisamples, 0}) {
        SetContextAttributes(samples);
        w->window_ =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(AsWindow(w->window_));
        if (w->context_) break;
        if (w->window_) SDL_DestroyWindow(AsWindow(w->window_));
        // Cleared so that the destructor does not destroy the same window again.
        w->window_ = nullptr;
        if (samples == 0) break;
    }
    if (!w->context_) {
        kind = WindowError::Failed;
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(AsWindow(w->window_), w->context_);
    SDL_GL_SetSwapInterval(1);
    return w;
}

Window::~Window() {
    // The context goes before its window, and the subsystems last, balancing the init in Open.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void Window::Swap() {
    SDL_GL_SwapWindow(AsWindow(window_));
}

const char* Window::videoDriver() const {
    return SDL_GetCurrentVideoDriver();
}

}  // namespace gf
