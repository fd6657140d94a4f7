// A follow rig on the node of a Camera: keeps the camera at `followOffset` from a target node,
// eased by `damping`, looking at the target, with the camera's field of view set from here.
// Shake from impulse sources (camera_impulse.h) is added on top of the followed pose.
// Updated by the CameraSystem in the Tweens phase, after tweens and particles.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;

class CameraFollowRig final : public Component {
    GF_TYPE(CameraFollowRig)

public:
    static void Describe(TypeBuilder<CameraFollowRig>& t);

    Handle<Node> target;
    /// World-space offset from the target to the camera (world units).
    Vec3 followOffset{0.0f, 10.0f, -14.0f};
    /// Vertical field of view in degrees, given to the Camera on this node each update.
    float fieldOfView = 70.0f;
    /// Seconds for the camera to close about two thirds of the gap to where it should be;
    /// 0 follows rigidly. Independent of the frame rate.
    float damping = 0.2f;
    /// Turn to face the target (plus `lookOffset`); else keep the node's own rotation.
    bool lookAtTarget = true;
    Vec3 lookOffset{0.0f, 1.0f, 0.0f};

    void SetTarget(Node* node) { target = node; }
    /// Jumps to the followed pose at once (after a teleport or a scene start).
    void Snap();
    /// Where the rig puts the camera before shake (world).
    Vec3 followedPosition() const { return base_; }

    /// One update; the CameraSystem calls this with the frame's shake offset (world).
    void Step(float dt, Vec3 shake);

    void OnFirstEnabled() override;

private:
    Vec3 base_{0.0f};
    bool placed_ = false;
};

}  // namespace gf
