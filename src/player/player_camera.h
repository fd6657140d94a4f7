// On the follow camera: three views of the hero (normal, fight, stunned) changed by half-second
// transitions on real time (they finish during a pause), and outside fights a sideways lean
// toward where the joystick points. The rig must not turn the camera itself (lookAtTarget off):
// the pitch is the view's.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class CameraFollowRig;

class PlayerCamera final : public Singleton<PlayerCamera> {
    GF_TYPE(PlayerCamera)

public:
    static void Describe(TypeBuilder<PlayerCamera>& t);

    /// Largest sideways shift of the follow offset, world units.
    float bendAmount = 1.5f;
    /// How fast the lean follows the joystick (fraction per second).
    float bendSpeed = 2.0f;
    float lerpValue = 0.0f;
    Vec3 zoomedInOffset{0.0f};
    Vec3 zoomedOutOffset{0.0f};
    Vec3 normalOffset{0.0f};
    bool playerIsInFightingArea = false;
    float bendLerp = 0.5f;
    Handle<CameraFollowRig> follow;

    bool onNormalCamera() const { return normalCamera_; }
    void SetNormalCamera(bool on);
    void ChangeCameraWhenTrapped(bool trapped);
    void Zoom(bool stunned);

    void OnFirstEnabled() override;
    void OnFrame() override;

    static constexpr float ZoomedOutFieldOfView = 80.0f;
    static constexpr float EulerXZoomedOut = 45.0f;
    static constexpr float kNormalFieldOfView = 70.0f;
    static constexpr float kNormalPitch = 35.0f;
    static constexpr float kTransitionSeconds = 0.5f;

protected:
    void OnInstanceCreated() override;

private:
    void StartTransition(Vec3 offset, float fov, float pitch);
    Routine Transition(Vec3 offset, float fov);

    bool normalCamera_ = true;
    RoutineId transition_{};
};

}  // namespace gf
