// Frame time: scaled and unscaled, the global time scale and the fixed physics rate.
#pragma once

#include <cstdint>
#include <optional>

namespace gf {

struct Time {
    /// Seconds of game time this frame (scaled); during a physics step, the fixed step.
    float deltaTime = 0.0f;
    /// Seconds of real time this frame, untouched by the time scale.
    float unscaledDeltaTime = 0.0f;
    /// Multiplies game time; 0 freezes everything driven by game time.
    float timeScale = 1.0f;
    /// Seconds of game time per physics step (50 steps a second).
    float fixedDeltaTime = 0.02f;
    /// A frame never advances game time by more than this, so a stall cannot explode physics.
    float maximumDeltaTime = 1.0f / 3.0f;

    double time = 0.0;          // game seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;     // game seconds simulated by physics steps
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;

    /// Set for tests and scripted runs: every frame lasts exactly this long in real time.
    std::optional<float> forcedFrameTime;
};

}  // namespace gf
