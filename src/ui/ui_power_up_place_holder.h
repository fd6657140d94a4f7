// One slot of the power-up strip: it circles the strip's closed path on its spline follower,
// carries at most one power-up and changes its lap time smoothly on real time, so the strip can
// slow down and speed up while the game is frozen.
//
// The strip lies on the screen: the path runs through points in the strip's reference pixels, so
// the slot's node moves in those pixels and the slot lays its rectangle (the first widget on its
// node) over it, scaled with it. An icon placed on the slot is a child of that rectangle.
// The request to cast when a carried slot reaches the cast mark comes with the caster.
//
// Content: a SplineFollower on the same node (its path set per scene) and a widget for the
// slot's rectangle; the slots are siblings, and a slot's order among them decides where on the
// lap it starts.
#pragma once

#include "framework/power_up_type.h"
#include "platform/curves/curve.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Image;
class SplineFollower;
class Widget;

class UI_PowerUp_PlaceHolder final : public Component {
    GF_TYPE(UI_PowerUp_PlaceHolder)

public:
    static void Describe(TypeBuilder<UI_PowerUp_PlaceHolder>& t);

    /// Slots on one strip; a slot starts at placeHolderIndex / kSlotCount of the lap.
    static constexpr int kSlotCount = 6;
    /// A speed change takes 1 / kChangeRate seconds of real time.
    static constexpr float kChangeRate = 5.0f;
    /// Lap time, seconds, a slot has when it starts, before the strip sets its own.
    static constexpr float kStartLap = 5.0f;

    /// Path fraction to scale factor (setting). Empty: the slot keeps its scale.
    Curve scaleCurve;
    /// Shown only while a power-up is registered (setting; may be absent).
    Handle<Image> placeHolderImg;

    /// The slot's place on the lap, 0..1; 0 until it starts moving.
    double percent = 0.0;
    /// Order among the sibling slots, 0..5, taken when created.
    int placeHolderIndex = 0;
    PowerUpType::PowerUp registeredPowerUp = PowerUpType::PowerUp::None;
    /// Started moving (one frame after its start).
    bool activated = false;
    /// A speed change waits for the slot to be shown again.
    bool changeDurationOnEnable = false;
    /// Progress of the running speed change, 0..1 (a little past 1 on its last step).
    float lerpValue = 0.0f;

    /// Shows the image and records the power-up.
    void RegisterPowerUp(PowerUpType::PowerUp powerUp);
    /// Hides the image, records None and sets the lap time to `time` seconds at once.
    void DeregisterPowerUp(float time);
    /// Moves the lap time to `duration` seconds over 0.2 s of real time, from whatever it is now.
    /// A new change replaces a running one; on a hidden slot it waits until the slot is shown.
    void ChangeDuration(float duration);

    /// The follower on the slot's node, or nullptr before it is found.
    SplineFollower* follower() const;

    void OnCreated() override;
    void OnFirstEnabled() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    SplineFollower* FindFollower();
    /// The creation step's part on the follower: start fraction and following off. False
    /// while the node has no follower.
    bool PrepareFollower();
    void StartPendingChange();
    Routine StartMoving();
    Routine ChangeFollowDuration(float start, float target);

    /// Lays the slot's rectangle over the node's place on the path, scaled with the node.
    void PlaceRectangle();

    Handle<SplineFollower> follower_;
    Handle<Widget> rectangle_;
    Vec2 authoredSize_{0.0f};
    bool followerPrepared_ = false;
    RoutineId changeFollowDuration_;
    float pendingStart_ = 0.0f;
    float pendingTarget_ = 0.0f;
};

}  // namespace gf
