// Running the game in a window: the loop that turns the window's events into input, runs the
// engine's frames, draws the widgets and the developer overlay, swaps, and saves screenshots.
#pragma once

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

/// Opens the window and runs until it is closed or the engine asks to quit; returns the exit
/// code. With no display: one line on stderr saying how to run headless, and 1.
int RunInWindow(Engine& engine, const WindowLoopSettings& settings);

}  // namespace gf
