// Running the game in a window: the session that turns the window's events into input, runs the
// engine's frames, draws the widgets and the developer overlay, shows them and saves screenshots;
// and the interactive loop built on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace gf {

class Engine;

struct WindowLoopSettings {
    /// Save one screenshot here after `screenshotAtSeconds` of play, then stop.
    std::string screenshotFile;
    float screenshotAtSeconds = 0.0f;
    /// Stop after this many frames or seconds of real time.
    std::optional<int> frames;
    std::optional<float> seconds;
    /// Where F12 saves screenshots; empty: the working folder.
    std::string screenshotFolder;
};

/// What the last frame drawn asked of the GPU.
struct WindowFrameStats {
    /// The 3D scene's draws (instanced groups, shadows, billboards) and the widgets' and
    /// overlay's draws, one per draw command the user interface handed to GL.
    uint32_t sceneDrawCalls = 0;
    uint32_t uiDrawCalls = 0;
    uint32_t total() const { return sceneDrawCalls + uiDrawCalls; }
};

/// An open window drawing one engine. Whoever owns it decides how long each frame lasts: the
/// interactive loop passes real time, a script its fixed frame time.
class WindowSession {
public:
    /// Opens the window and starts the renderer. nullptr with `error` (one sentence, for stderr)
    /// when it cannot; with no display the sentence says how to run headless.
    static std::unique_ptr<WindowSession> Open(Engine& engine, std::string& error);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// One frame of `dt` seconds: the window's events (the pointer, keys and controllers reach the
    /// game only when `playerInput`), the engine's frame, the drawing. The picture is shown when
    /// the next frame starts, so SaveScreenshot still reads it. False once the window is closed.
    bool Frame(float dt, bool playerInput);
    /// Saves the last frame drawn as a PNG. False with `error` naming the file.
    bool SaveScreenshot(const std::string& file, std::string& error);
    /// F12 saves a screenshot named by the time into this folder (empty: the working folder).
    void SetScreenshotFolder(std::string folder);
    const WindowFrameStats& lastFrameStats() const;

private:
    struct Impl;
    explicit WindowSession(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Opens the window and runs until it is closed or the engine asks to quit; returns the exit
/// code. With no display: one line on stderr saying how to run headless, and 1.
int RunInWindow(Engine& engine, const WindowLoopSettings& settings);

}  // namespace gf
