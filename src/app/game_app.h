// The game as a program: engine, boot scene, launch options, and the loop that runs it —
// scripted, for a number of frames or seconds, or until the player quits.
#pragma once

#include "app/launch_options.h"

namespace gf {

/// Runs the whole game; returns the process exit code.
int RunGame(const LaunchOptions& options);

}  // namespace gf
