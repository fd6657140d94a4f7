// A facility that takes part in the frame (physics, animation, tweens, rendering, audio, input).
// The engine calls each registered system in its phase, in registration order.
#pragma once

#include "platform/engine/frame_phase.h"

namespace gf {

class Engine;

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual const char* name() const = 0;

    /// Reads devices: pointer, keys, controller, window events.
    virtual void Input(Engine&) {}
    /// One fixed step of simulation, after the components' physics steps; dispatches the
    /// step's trigger and contact notifications.
    virtual void PhysicsStep(Engine&, float /*fixedDeltaTime*/) {}
    /// The account the fixed step's time is kept under (Engine::profile()).
    virtual FramePhase stepPhase() const { return FramePhase::Physics; }
    /// State machines, animation events, the motion callback, arm IK.
    virtual void Animate(Engine&) {}
    virtual void Tweens(Engine&) {}
    /// Draws the frame and feeds the audio device.
    virtual void Render(Engine&) {}
    /// Before the scene's nodes are torn down for a load, and once the new file is in.
    virtual void SceneUnloading(Engine&) {}
    virtual void SceneLoaded(Engine&) {}
};

}  // namespace gf
