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
    ImGuiLayer(Window& window, const std::string& contentDir) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working folder
        StyleImGui();
        std::string error;
        if (!resources_.LoadFont(contentDir + "/" + kFontFile, error)) log::Error("{}", error);
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.sdlWindow()),
                                     window.glContext());
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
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

int RunInWindow(Engine& engine, const WindowLoopSettings& settings) {
    WindowError kind = WindowError::None;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(WindowSettings{}, kind, error);
    if (!window) {
        if (kind == WindowError::NoDisplay)
            std::fprintf(
                stderr,
                "gatefall: no display to open a window on (%s). Run it headless with --headless "
                "(for example: gatefall --headless --seconds 10), or render offscreen with "
                "SDL_VIDEODRIVER=offscreen.\n",
                error.c_str());
        else
            std::fprintf(stderr, "gatefall: the window cannot be opened: %s\n", error.c_str());
        return 1;
    }
    log::Info("window: {} driver, {}", window->videoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    auto* render = engine.GetSystem<RenderSystem>();
    auto* widgets = engine.GetSystem<WidgetSystem>();
    auto* input = engine.GetSystem<InputSystem>();
    if (!render || !widgets || !input) {
        std::fprintf(stderr, "gatefall: the engine has no render, widget or input system\n");
        return 1;
    }
    if (!render->UseGpu(error)) {
        std::fprintf(stderr, "gatefall: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }

    int exitCode = 0;
    {
        ImGuiLayer imgui(*window, engine.settings().contentDir);
        widgets->EnableDrawing(&imgui.resources());
        SdlInput sdlInput;
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        int frames = 0;
        bool running = true;
        while (running && !engine.quitRequested()) {
            if (settings.frames && frames >= *settings.frames) break;
            if (settings.seconds && engine.time().unscaledTime >= *settings.seconds) break;

            const Vec2 drawable = window->drawableSize();
            const Vec2 windowSize = window->windowSize();
            const Vec2 toPixels(windowSize.x > 0 ? drawable.x / windowSize.x : 1.0f,
                                windowSize.y > 0 ? drawable.y / windowSize.y : 1.0f);
            bool screenshotKey = false;
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                ImGui_ImplSDL2_ProcessEvent(&event);
                if (event.type == SDL_QUIT) running = false;
                // The overlay's windows keep the mouse they are under.
                const bool overlayHasMouse =
                    ImGui::GetIO().WantCaptureMouse &&
                    (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL);
                if (!overlayHasMouse) sdlInput.Handle(event, *input, toPixels, drawable);
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 &&
                    !event.key.repeat)
                    screenshotKey = true;
            }

            engine.SetScreenSize(drawable);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();

            const auto now = Clock::now();
            engine.Frame(std::chrono::duration<float>(now - last).count());
            last = now;
            ++frames;

            ImGui::Render();
            glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

            if (screenshotKey) {
                const std::string file = NextScreenshotName(
                    settings.screenshotFolder.empty() ? "." : settings.screenshotFolder);
                if (SaveFramebufferPng(file, drawable, error))
                    log::Info("screenshot saved to {}", file);
                else
                    log::Error("{}", error);
            }
            if (!settings.screenshotFile.empty() &&
                engine.time().unscaledTime >= settings.screenshotAtSeconds) {
                if (!SaveFramebufferPng(settings.screenshotFile, drawable, error)) {
                    std::fprintf(stderr, "gatefall: %s\n", error.c_str());
                    exitCode = 1;
                }
                running = false;
            }
            window->Swap();
        }
        widgets->EnableDrawing(nullptr);
        render->ReleaseGpu();
    }
    return exitCode;
}

}  // namespace gf
