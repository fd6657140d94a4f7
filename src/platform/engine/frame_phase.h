// The accounts a frame's time is kept under (Engine::profile(), the overlay, the benchmarks).
// They follow the frame's order (docs/architecture.md, "The frame"), except that the fixed-step
// loop is kept under three accounts, one for each kind of work it interleaves: a crowd of a
// thousand and a physics world are separate costs and are weighed apart.
#pragma once

namespace gf {

enum class FramePhase {
    Input,
    FixedSteps,  // components' physics steps, first-enabled calls, routines waiting for the step
    Navigation,  // the crowd's step (a system whose stepPhase() says so)
    Physics,     // the simulation and its trigger and contact callbacks
    FrameSteps,
    Routines,
    Animation,
    LateFrame,
    Tweens,
    Destroy,
    Render,
    Count
};
const char* FramePhaseName(FramePhase phase);

}  // namespace gf
