/*
 * Moves one slot round the lap and keeps its image, scale and lap time. Creation takes the sibling
 * index and sets up the follower; the first enabling starts a routine that restarts the follower a
 * frame later and sets activated. From then on each frame copies the follower's fraction into
 * percent and derives the scale and the rectangle from it. The lap time is the follower's
 * followDuration, written at once by DeregisterPowerUp or step by step by the routine behind
 * ChangeDuration.
 */
#include "ui/ui_power_up_place_holder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/curves/curve_codecs.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "platform/widgets/widget.h"
#include "powerups/power_up_names.h"

namespace gf {

void UI_PowerUp_PlaceHolder::Describe(TypeBuilder<UI_PowerUp_PlaceHolder>& t) {
    t.Field("scaleCurve", &UI_PowerUp_PlaceHolder::scaleCurve)
        .Field("placeHolderImg", &UI_PowerUp_PlaceHolder::placeHolderImg)
        .State("percent", &UI_PowerUp_PlaceHolder::percent)
        .State("placeHolderIndex", &UI_PowerUp_PlaceHolder::placeHolderIndex)
        .State("registeredPowerUp", &UI_PowerUp_PlaceHolder::registeredPowerUp)
        .State("activated", &UI_PowerUp_PlaceHolder::activated)
        .State("changeDurationOnEnable", &UI_PowerUp_PlaceHolder::changeDurationOnEnable)
        .State("lerpValue", &UI_PowerUp_PlaceHolder::lerpValue)
        .Op("RegisterPowerUp", &UI_PowerUp_PlaceHolder::RegisterPowerUp)
        .Op("DeregisterPowerUp", &UI_PowerUp_PlaceHolder::DeregisterPowerUp)
        .Op("ChangeDuration", &UI_PowerUp_PlaceHolder::ChangeDuration);
}
GF_REGISTER(UI_PowerUp_PlaceHolder)

SplineFollower* UI_PowerUp_PlaceHolder::follower() const {
    return follower_.get();
}

// Searches the node until a follower turns up and then answers from the handle, so a follower
// added after creation is still found.
SplineFollower* UI_PowerUp_PlaceHolder::FindFollower() {
    if (SplineFollower* f = follower_.get()) return f;
    SplineFollower* f = node()->GetComponent<SplineFollower>();
    follower_ = f;
    return f;
}

void UI_PowerUp_PlaceHolder::OnCreated() {
    const Node* self = node();
    // A node without a parent is counted among the scene's roots instead.
    const std::vector<Node*>& siblings =
        self->parent() ? self->parent()->children() : scene().roots();
    const auto at = std::find(siblings.begin(), siblings.end(), self);
    placeHolderIndex = static_cast<int>(at - siblings.begin());
    PrepareFollower();
    if (Widget* rectangle = self->GetComponent<Widget>()) {
        rectangle_ = rectangle;
        // Kept because PlaceRectangle scales from this size every frame; scaling the current size
        // would compound from frame to frame.
        authoredSize_ = rectangle->size;
    }
}

// Does its work once; later calls return true straight away. It needs placeHolderIndex to be set
// already: index 2 starts at 2 / 6 = 0.333 of the lap.
bool UI_PowerUp_PlaceHolder::PrepareFollower() {
    if (followerPrepared_) return true;
    SplineFollower* f = FindFollower();
    if (!f) return false;
    // Each slot keeps its own sixth of the lap; a seventh sibling would sit on the end.
    f->startFraction = std::clamp(static_cast<float>(placeHolderIndex) / kSlotCount, 0.0f, 1.0f);
    f->following = false;
    followerPrepared_ = true;
    return true;
}

void UI_PowerUp_PlaceHolder::OnFirstEnabled() {
    StartRoutine(StartMoving());
}

Routine UI_PowerUp_PlaceHolder::StartMoving() {
    // Comes before the follower check, so the slot starts empty with its image hidden even when
    // the routine then gives up.
    DeregisterPowerUp(kStartLap);
    // Content may add the follower after the slot: then it is set up only now.
    if (!PrepareFollower()) {
        log::Error("UI_PowerUp_PlaceHolder on {}: no SplineFollower on the node", node()->Path());
        co_return;
    }
    SplineFollower* f = follower_.get();
    // The follower may have placed the slot before its start fraction was set; holding the
    // path back for a frame and restarting puts every slot on its own place of the lap.
    Handle<SplinePath> path = f->path;
    f->path = {};
    co_await NextFrame{};
    // Fetched again because the follower may have gone during the frame spent waiting.
    f = follower_.get();
    if (!f) co_return;
    f->path = path;
    f->Restart();
    // Until this is set OnFrame returns early and percent stays 0, which the placement takes as a
    // slot not yet usable.
    activated = true;
    f->following = true;
}

void UI_PowerUp_PlaceHolder::OnFrame() {
    if (!activated) return;
    const SplineFollower* f = follower_.get();
    if (!f) return;
    percent = f->currentFraction();
    if (!scaleCurve.empty())
        node()->SetLocalScale(Vec3(1.0f) * scaleCurve.Evaluate(static_cast<float>(percent)));
    PlaceRectangle();
}

void UI_PowerUp_PlaceHolder::PlaceRectangle() {
    Widget* rectangle = rectangle_.get();
    if (!rectangle) return;
    const Vec3 at = node()->localPosition();
    rectangle->position = Vec2(at.x, at.y);
    // The x scale serves for both sides because the curve scales all axes alike: a width of 100 at
    // scale 1.2 becomes 120.
    rectangle->size = authoredSize_ * node()->localScale().x;
}

void UI_PowerUp_PlaceHolder::RegisterPowerUp(PowerUpType::PowerUp powerUp) {
    if (Image* img = placeHolderImg.get()) img->SetEnabled(true);
    registeredPowerUp = powerUp;
}

void UI_PowerUp_PlaceHolder::DeregisterPowerUp(float time) {
    if (Image* img = placeHolderImg.get()) img->SetEnabled(false);
    registeredPowerUp = PowerUpType::PowerUp::None;
    if (SplineFollower* f = FindFollower()) f->followDuration = time;
}

void UI_PowerUp_PlaceHolder::ChangeDuration(float duration) {
    SplineFollower* f = FindFollower();
    if (!f) {
        log::Error("UI_PowerUp_PlaceHolder on {}: no SplineFollower to change the lap time of",
                   node()->Path());
        return;
    }
    // The old change is stopped first, or two routines would write followDuration in the same
    // frames. The exchange also clears the id, so a hidden slot is not left holding a stopped
    // routine.
    if (changeFollowDuration_) StopRoutine(std::exchange(changeFollowDuration_, {}));
    // Taken from the follower, not from the last target: a change from 5 to 350 s that is replaced
    // at 177.5 goes on from 177.5 without a jump.
    pendingStart_ = f->followDuration;
    pendingTarget_ = duration;
    // On a hidden slot only the pending pair and the flag are kept. A further request overwrites
    // them, so the latest one runs when the slot is shown.
    if (isActiveAndEnabled()) {
        changeDurationOnEnable = false;
        StartPendingChange();
    } else {
        changeDurationOnEnable = true;
    }
}

void UI_PowerUp_PlaceHolder::OnEnabled() {
    if (!changeDurationOnEnable) return;
    if (activated) log::Info("{}    i s o n e  n a  b", PowerUpName(registeredPowerUp));
    changeDurationOnEnable = false;
    StartPendingChange();
}

void UI_PowerUp_PlaceHolder::StartPendingChange() {
    changeFollowDuration_ = StartRoutine(ChangeFollowDuration(pendingStart_, pendingTarget_));
}

// Moves the lap time in a straight line from start to target, one step a frame. With frames of
// 0.05 s each step adds about 0.25, so 5 to 350 passes through 91.25, 177.5 and 263.75. The loop
// ends only once lerpValue is past 1, and the clamp makes that last step land on the target
// instead of beyond it.
Routine UI_PowerUp_PlaceHolder::ChangeFollowDuration(float start, float target) {
    lerpValue = 0.0f;
    while (lerpValue <= 1.0f) {
        lerpValue += time().unscaledDeltaTime * kChangeRate;
        SplineFollower* f = follower_.get();
        if (!f) co_return;
        f->followDuration = start + std::clamp(lerpValue, 0.0f, 1.0f) * (target - start);
        co_await NextFrame{};
    }
    // Forgets the finished routine, so the next ChangeDuration has nothing to stop.
    changeFollowDuration_ = {};
}

}  // namespace gf
