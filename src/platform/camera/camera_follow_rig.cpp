/*
 * Eases a stored camera position toward a target node plus an offset and writes it to the rig's
 * own node, with shake added on top. That position, base_, never includes the shake, so one
 * frame's shake does not feed into the next frame's easing. Snap fills base_ at once, and Step
 * moves it a share of the way each update.
 */
#include "platform/camera/camera_follow_rig.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void CameraFollowRig::Describe(TypeBuilder<CameraFollowRig>& t) {
    t.Field("target", &CameraFollowRig::target);
    t.Field("followOffset", &CameraFollowRig::followOffset);
    t.Field("fieldOfView", &CameraFollowRig::fieldOfView);
    t.Field("damping", &CameraFollowRig::damping);
    t.Field("lookAtTarget", &CameraFollowRig::lookAtTarget);
    t.Field("lookOffset", &CameraFollowRig::lookOffset);
    t.Op("Snap", &CameraFollowRig::Snap);
}

void CameraFollowRig::OnFirstEnabled() {
    Snap();
}

void CameraFollowRig::Snap() {
    Node* t = target.get();
    base_ = t ? t->position() + followOffset : node()->position();
    placed_ = true;
    node()->SetPosition(base_);
    if (t && lookAtTarget) node()->LookAt(t->position() + lookOffset);
}

void CameraFollowRig::Step(float dt, Vec3 shake) {
    if (auto* camera = node()->GetComponent<Camera>()) camera->fieldOfView = fieldOfView;
    Node* t = target.get();
    // Covers a Step that comes before any Snap; easing would otherwise start from base_'s zero
    // default.
    if (!placed_) Snap();
    if (t) {
        const Vec3 wanted = t->position() + followOffset;
        // Share of the gap closed in this step: dt 0.2 with damping 0.2 gives 1 - e^-1, about
        // 0.63. Zero damping takes the other branch, which avoids the division.
        const float k = damping > 0.0f ? 1.0f - std::exp(-dt / damping) : 1.0f;
        base_ += (wanted - base_) * k;
    }
    node()->SetPosition(base_ + shake);
    // Aim from the unshaken pose, so shake moves the picture instead of swinging the view.
    if (t && lookAtTarget) node()->LookAt(t->position() + lookOffset + shake);
}

GF_REGISTER(CameraFollowRig)

}  // namespace gf
