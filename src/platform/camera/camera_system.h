// Moves cameras after everything else that frame has moved (Tweens phase, after the tween and
// particle systems): follow rigs, then shake from the live camera impulses.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/math/math.h"
#include "platform/scene/component_list.h"
#include "platform/scene/object.h"

namespace gf {

class Engine;
class Camera;

class CameraSystem final : public FrameSystem {
public:
    explicit CameraSystem(Engine& engine);
    const char* name() const override { return "Camera"; }
    void Tweens(Engine& engine) override;
    void SceneUnloading(Engine&) override { impulses_.clear(); }

    /// Enabled cameras, in the order they were enabled; Camera::main() chooses among them.
    ComponentList<Camera>& cameraList() { return cameras_; }
    const std::vector<Camera*>& cameras() const { return cameras_.items(); }

    /// Starts a shake: `amplitude` world units, fading to nothing over `seconds`.
    void AddImpulse(float amplitude, float seconds, float frequency);
    size_t activeImpulses() const { return impulses_.size(); }
    /// The shake offset of the last update, in the camera's right/up plane (x right, y up).
    Vec2 shake() const { return shake_; }

private:
    struct Impulse {
        float amplitude, duration, frequency, age;
        float phaseX, phaseY;
    };
    struct Shaken {
        ObjectId camera;
        Vec3 applied;
    };

    ComponentList<Camera> cameras_;
    std::vector<Impulse> impulses_;
    std::vector<Shaken> shaken_;  // offsets put on cameras without a rig, to take off next frame
    Vec2 shake_{0.0f};
    uint32_t counter_ = 0;
};

}  // namespace gf
