/*
 * Moves a follow rig between views and leans it sideways with the hero's run. Events from
 * PlayerBrain reach ChangeCameraWhenTrapped and Zoom, which pick a view and hand it to
 * StartTransition. That starts a tween for the pitch and the Transition routine for offset and
 * field of view. OnFrame separately writes the sideways part of the same followOffset while
 * normalCamera_ is set. OnInstanceCreated has to run first, since it derives the view offsets from
 * the rig's authored one.
 */
#include "player/player_camera.h"

#include <algorithm>

#include "platform/camera/camera_follow_rig.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "player/player_brain.h"
#include "player/player_controller.h"

namespace gf {

void PlayerCamera::Describe(TypeBuilder<PlayerCamera>& t) {
    // The lean reads the move direction the controller wrote this frame, wherever the camera
    // stands in the file.
    t.Steps(StepOrder::Follow)
        .Field("bendAmount", &PlayerCamera::bendAmount)
        .Field("bendSpeed", &PlayerCamera::bendSpeed)
        .State("lerpValue", &PlayerCamera::lerpValue)
        .State("normalOffset", &PlayerCamera::normalOffset)
        .State("playerIsInFightingArea", &PlayerCamera::playerIsInFightingArea)
        .State("bendLerp", &PlayerCamera::bendLerp)
        .Op("ChangeCameraWhenTrapped", &PlayerCamera::ChangeCameraWhenTrapped)
        .Op("Zoom", &PlayerCamera::Zoom);
}
GF_REGISTER(PlayerCamera)

void PlayerCamera::OnInstanceCreated() {
    CameraFollowRig* rig = node()->GetComponent<CameraFollowRig>();
    follow = rig;
    if (!rig) return;
    normalOffset = rig->followOffset;
    // Keeps the authored x but replaces height and distance, so the fight view does not scale with
    // the rig's setup as the stunned one does.
    zoomedOutOffset = Vec3(normalOffset.x, 35.0f, -30.0f);
    zoomedInOffset = 0.6f * normalOffset;
    SetNormalCamera(true);
    bendLerp = 0.5f;
    // Cleared only after normalOffset has stored the authored x. Zero matches bendLerp 0.5, the
    // centre of the lean.
    rig->followOffset.x = 0.0f;
}

void PlayerCamera::OnFirstEnabled() {
    PlayerBrain* brain = PlayerBrain::Existing();
    if (!brain) return;
    if (CameraFollowRig* rig = follow.get()) {
        rig->SetTarget(brain->GetPlayerTransform());
        rig->Snap();
    }
    brain->onTrappedInAreaEvent.AddListener(this, [this](bool t) { ChangeCameraWhenTrapped(t); });
    brain->onStunnedStateChange.AddListener(this, [this](bool s) { Zoom(s); });
}

void PlayerCamera::SetNormalCamera(bool on) {
    normalCamera_ = on;
    // Recentres the lean, so it grows from the middle again when the normal view returns.
    if (!on) bendLerp = 0.5f;
}

void PlayerCamera::ChangeCameraWhenTrapped(bool trapped) {
    // Stored for Zoom, which needs it to choose the view to return to when a stun ends.
    playerIsInFightingArea = trapped;
    if (trapped)
        StartTransition(zoomedOutOffset, ZoomedOutFieldOfView, EulerXZoomedOut);
    else
        StartTransition(normalOffset, kNormalFieldOfView, kNormalPitch);
    SetNormalCamera(!trapped);
    if (trapped)
        if (CameraFollowRig* rig = follow.get()) rig->followOffset.x = 0.0f;
}

// Leaves normalCamera_ alone, so a stun outside a fight does not stop OnFrame from writing
// followOffset.x.
void PlayerCamera::Zoom(bool stunned) {
    if (stunned)
        StartTransition(zoomedInOffset, kNormalFieldOfView, kNormalPitch);
    else if (playerIsInFightingArea)
        StartTransition(zoomedOutOffset, ZoomedOutFieldOfView, EulerXZoomedOut);
    else
        StartTransition(normalOffset, kNormalFieldOfView, kNormalPitch);
}

void PlayerCamera::StartTransition(Vec3 offset, float fov, float pitch) {
    // Two running transitions would both advance lerpValue and write the rig, so the earlier one
    // is stopped first.
    if (transition_) StopRoutine(transition_);
    TweenSystem& tweens = TweenSystem::Of(engine());
    tweens.Kill(node());
    Vec3 euler = ToEulerDegrees(node()->rotation());
    // Yaw and roll keep their present values; the tween changes the pitch alone.
    euler.x = pitch;
    tweens.Rotate(*node(), EulerDegrees(euler), kTransitionSeconds).SetRealTime();
    transition_ = StartRoutine(Transition(offset, fov));
}

Routine PlayerCamera::Transition(Vec3 offset, float fov) {
    CameraFollowRig* rig = follow.get();
    if (!rig) co_return;
    lerpValue = 0.0f;
    // Blending starts from wherever the rig is now, so a transition that interrupts another does
    // not jump.
    const Vec3 fromOffset = rig->followOffset;
    const float fromFov = rig->fieldOfView;
    while (lerpValue <= 1.0f) {
        // The factor 2 per second gives the half second of kTransitionSeconds, which times the
        // pitch tween; change both together. A 0.1 s frame adds 0.2.
        lerpValue += 2.0f * time().unscaledDeltaTime;
        const float f = std::min(lerpValue, 1.0f);
        // The rig can disappear during the wait, so the handle is resolved again on each pass.
        rig = follow.get();
        if (!rig) co_return;
        rig->followOffset = glm::mix(fromOffset, offset, f);
        rig->fieldOfView = fromFov + (fov - fromFov) * f;
        // A real-time wait: the view must change while the game is paused.
        co_await WaitRealSeconds{0.0f};
    }
    rig->followOffset = offset;
    rig->fieldOfView = fov;
    transition_ = {};
}

void PlayerCamera::OnFrame() {
    CameraFollowRig* rig = follow.get();
    PlayerBrain* brain = PlayerBrain::Existing();
    if (!rig || !normalCamera_ || !brain) return;
    PlayerController* controller = brain->MovementController.get();
    const float x = controller ? controller->moveDirection.x : 0.0f;
    // Maps x from -1..1 to 0..1: left is 0, centre 0.5, right 1. Without a controller x is 0 and
    // the lean eases back to the centre.
    const float goal = std::clamp((x + 1.0f) * 0.5f, 0.0f, 1.0f);
    // Covers a fraction of the remaining distance: 0.02 s at speed 2 closes 4% of it. The clamp
    // keeps a long frame from overshooting the goal.
    bendLerp += (goal - bendLerp) * std::clamp(time().deltaTime * bendSpeed, 0.0f, 1.0f);
    // With bendAmount 1.5, a bendLerp of 0 gives -1.5, 0.5 gives 0 and 1 gives +1.5.
    rig->followOffset.x = std::clamp(bendLerp, 0.0f, 1.0f) * 2.0f * bendAmount - bendAmount;
}

}  // namespace gf
