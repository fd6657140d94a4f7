/*
 * Joins SDL events, ImGui and the engine into single frames and runs them until the game ends. A
 * frame first swaps in the picture drawn by the previous one, then polls events, runs the engine
 * inside an open ImGui frame and draws the interface over the scene. The result waits in the back
 * buffer, where a screenshot can still read it. The session owns the window and the ImGui layer;
 * the engine and its systems are borrowed and must outlive it. RunInWindow adds real time and the
 * stop conditions.
 */
#include "platform/window/window_loop.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/render/gl_api.h"
#include "platform/render/render_system.h"
#include "platform/widgets/ui_painter.h"
#include "platform/widgets/widget_system.h"
#include "platform/window/screenshot.h"
#include "platform/window/sdl_input.h"
#include "platform/window/window.h"

namespace gf {
namespace {

constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

void StyleImGui() {
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 8.0f;
    style.FrameRounding = 5.0f;
    style.GrabRounding = 5.0f;
    style.WindowBorderSize = 0.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.88f;
}

/// ImGui and its SDL and OpenGL backends, for the life of the window.
class ImGuiLayer {
public:
    // The ImGui context must exist before the style is set and the backends start, and the OpenGL
    // backend needs the window's context current, which Window::Open has seen to. A font that
    // fails to load is logged and the window opens all the same.
    ImGuiLayer(Window& window, const std::string& contentDir) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working folder
        StyleImGui();
        std::string error;
        if (!resources_.LoadFont(contentDir + "/" + kFontFile, error)) log::Error("{}", error);
        resources_.SetSpriteFolders(SpriteFolders(contentDir));
        resources_.PackSprites();
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.sdlWindow()),
                                     window.glContext());
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    // The backends shut down first because they work on the ImGui context. The resources go last
    // of all, since members are destroyed after this body.
    ~ImGuiLayer() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    UiResources& resources() { return resources_; }

private:
    UiResources resources_;
};

}  // namespace

struct WindowSession::Impl {
    Impl(Engine& e, std::unique_ptr<Window> w, RenderSystem& r, WidgetSystem& wi, InputSystem& in)
        : engine(e),
          window(std::move(w)),
          render(r),
          widgets(wi),
          input(in),
          imgui(*window, e.settings().contentDir) {
        widgets.EnableDrawing(&imgui.resources());
    }
    // Runs before the members are destroyed, so the GL context still exists while the renderer
    // releases its GPU objects, and the widget system drops its pointer to the resources before
    // they go.
    ~Impl() {
        if (drawn) window->Swap();
        widgets.EnableDrawing(nullptr);
        render.ReleaseGpu();
    }

    Engine& engine;
    // Must stay declared above imgui: members are initialised in declaration order and destroyed
    // in reverse, so the window is there when ImGui's backends start and still there when they
    // shut down.
    std::unique_ptr<Window> window;
    RenderSystem& render;
    WidgetSystem& widgets;
    InputSystem& input;
    ImGuiLayer imgui;
    SdlInput sdlInput;
    std::string screenshotFolder;
    Vec2 drawable{0.0f};
    bool drawn = false;  // a frame waits in the back buffer to be shown
    WindowFrameStats stats;
};

WindowSession::WindowSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> WindowSession::Open(Engine& engine, std::string& error) {
    WindowError kind = WindowError::None;
    std::string why;
    // On success the GL context is already current, which glGetString and the renderer's start
    // below rely on. If a later step fails, the unique_ptr closes the window again.
    std::unique_ptr<Window> window = Window::Open(WindowSettings{}, kind, why);
    if (!window) {
        error = kind == WindowError::NoDisplay
                    ? "no display to open a window on (" + why +
                          "). Run it headless with --headless (for example: gatefall --headless "
                          "--seconds 10), or render offscreen with SDL_VIDEODRIVER=offscreen."
                    : "the window cannot be opened: " + why;
        return nullptr;
    }
    log::Info("window: {} driver, {}", window->videoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    auto* render = engine.GetSystem<RenderSystem>();
    auto* widgets = engine.GetSystem<WidgetSystem>();
    auto* input = engine.GetSystem<InputSystem>();
    if (!render || !widgets || !input) {
        error = "the engine has no render, widget or input system";
        return nullptr;
    }
    if (!render->UseGpu(why)) {
        error = "the renderer cannot start: " + why;
        return nullptr;
    }
    return std::unique_ptr<WindowSession>(new WindowSession(
        std::make_unique<Impl>(engine, std::move(window), *render, *widgets, *input)));
}

const WindowFrameStats& WindowSession::lastFrameStats() const {
    return impl_->stats;
}

void WindowSession::SetScreenshotFolder(std::string folder) {
    impl_->screenshotFolder = std::move(folder);
}

bool WindowSession::Frame(float dt, bool playerInput) {
    Impl& s = *impl_;
    // After a swap the back buffer's content is no longer defined, so `drawn` stays false until
    // this frame has been drawn completely.
    if (s.drawn) s.window->Swap();
    s.drawn = false;

    // Measured each frame because the window can be resized. A 540 by 960 window with a 1080 by
    // 1920 drawable gives a factor of 2 on both axes; an axis of size zero gets 1 instead of a
    // division by zero.
    s.drawable = s.window->drawableSize();
    const Vec2 windowSize = s.window->windowSize();
    const Vec2 toPixels(windowSize.x > 0 ? s.drawable.x / windowSize.x : 1.0f,
                        windowSize.y > 0 ? s.drawable.y / windowSize.y : 1.0f);
    bool open = true;
    bool screenshotKey = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui sees each event, including those withheld from the game below.
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) open = false;
        // The overlay's windows keep the mouse they are under.
        const bool overlayHasMouse =
            ImGui::GetIO().WantCaptureMouse &&
            (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL);
        // Only presses and wheel turns are withheld over the overlay. Releases and motion still
        // pass, so a drag begun in the game can end above an overlay window.
        if (playerInput && !overlayHasMouse)
            s.sdlInput.Handle(event, s.input, toPixels, s.drawable);
        // Ignoring repeats gives one picture per key press, however long the key is held. The key
        // works without `playerInput` too.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && !event.key.repeat)
            screenshotKey = true;
    }
    // The queue has been drained by now. Leaving before anything is drawn keeps `drawn` false, so
    // a later SaveScreenshot fails and the destructor swaps nothing.
    if (!open) return false;

    s.engine.SetScreenSize(s.drawable);
    // Both backends must start their frame before ImGui does, and the engine's frame must lie
    // between NewFrame and Render, so that the interface it issues ends up in this frame's draw
    // data.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.engine.Frame(dt);
    ImGui::Render();
    glViewport(0, 0, static_cast<GLsizei>(s.drawable.x), static_cast<GLsizei>(s.drawable.y));
    const ImDrawData* ui = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(ui));
    s.drawn = true;
    s.stats.sceneDrawCalls = s.render.stats().drawCalls;
    s.stats.uiDrawCalls = 0;
    // Adds up the commands of all lists: two lists with 3 and 5 commands count as 8.
    for (int i = 0; ui && i < ui->CmdListsCount; ++i)
        s.stats.uiDrawCalls += static_cast<uint32_t>(ui->CmdLists[i]->CmdBuffer.Size);

    // Done after drawing so that the picture holds this frame with its interface. A failed save is
    // only logged and the session goes on.
    if (screenshotKey) {
        const std::string file =
            NextScreenshotName(s.screenshotFolder.empty() ? "." : s.screenshotFolder);
        std::string error;
        if (SaveScreenshot(file, error))
            log::Info("screenshot saved to {}", file);
        else
            log::Error("{}", error);
    }
    return true;
}

// Works between a Frame that returned true and the start of the next one, whose swap gives the
// picture away.
bool WindowSession::SaveScreenshot(const std::string& file, std::string& error) {
    if (!impl_->drawn) {
        error = "screenshot " + file + ": no frame has been drawn yet";
        return false;
    }
    return SaveFramebufferPng(file, impl_->drawable, error);
}

int RunInWindow(Engine& engine, const WindowLoopSettings& settings) {
    std::string error;
    std::unique_ptr<WindowSession> session = WindowSession::Open(engine, error);
    if (!session) {
        std::fprintf(stderr, "gatefall: %s\n", error.c_str());
        return 1;
    }
    session->SetScreenshotFolder(settings.screenshotFolder);
    using Clock = std::chrono::steady_clock;
    // Taken after the window has opened, so the time spent opening it does not enter the first
    // frame's dt.
    auto last = Clock::now();
    int frames = 0;
    while (!engine.quitRequested()) {
        // Tested before the frame, so a limit of 3 runs exactly three frames and a limit of 0 runs
        // none.
        if (settings.frames && frames >= *settings.frames) break;
        if (settings.seconds && engine.time().unscaledTime >= *settings.seconds) break;
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Closing the window is a normal end, with exit code 0.
        if (!session->Frame(dt, /*playerInput=*/true)) break;
        ++frames;
        // Tested after the frame, so there is a picture to save: a time of 0 saves the first
        // frame. A frame or seconds limit reached earlier ends the run without a screenshot.
        if (!settings.screenshotFile.empty() &&
            engine.time().unscaledTime >= settings.screenshotAtSeconds) {
            if (!session->SaveScreenshot(settings.screenshotFile, error)) {
                std::fprintf(stderr, "gatefall: %s\n", error.c_str());
                return 1;
            }
            break;
        }
    }
    return 0;
}

}  // namespace gf
