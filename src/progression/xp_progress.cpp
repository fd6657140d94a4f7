/*
 * Credits experience dot by dot and turns it into bar movement. PlayXpGainedDots takes dots from
 * the head of a ring; a landed dot returns through ReceiveXpDot, which puts it at the tail and
 * passes its share to UpdateXp. That restarts two routines, one moving the fill and one blinking
 * the colour, tied together by the flag blinking. The fill routine calls CheckProgress at each
 * step, and a full bar ends both and raises the choice cue. Until FindPerUpgradeNeededXp has set a
 * cost, the target fill stays 0.
 */
#include "progression/xp_progress.h"

#include <algorithm>

#include "framework/effect_cues.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "platform/widgets/screen_point.h"
#include "progression/xp_dot_object.h"

namespace gf {

void XpProgress::Describe(TypeBuilder<XpProgress>& t) {
    t.Field("xpBarImg", &XpProgress::xpBarImg)
        .Field("darkGreen", &XpProgress::darkGreen)
        .Field("lightGreen", &XpProgress::lightGreen)
        .Field("barPointDistance", &XpProgress::barPointDistance, {0.0f, 1000.0f})
        .State("totalXpGained", &XpProgress::totalXpGained)
        .State("calculateXp", &XpProgress::calculateXp)
        .State("currentXp", &XpProgress::currentXp)
        .State("perUpgradeNeededXp", &XpProgress::perUpgradeNeededXp)
        .State("lerpValue", &XpProgress::lerpValue)
        .State("lastXpDot", &XpProgress::lastXpDot)
        .State("blinking", &XpProgress::blinking)
        .State("levelUpsOffered", &XpProgress::levelUpsOffered)
        .State("idleDots", &XpProgress::IdleDotCount)
        .State("dots", &XpProgress::DotCount)
        .Op("PlayXpGainedDots", &XpProgress::PlayXpGainedDots)
        .Op("ResetXpBar", &XpProgress::ResetXpBar)
        .Op("GetTotalXpGained", &XpProgress::GetTotalXpGained);
}
GF_REGISTER(XpProgress)

Event<float&>& XpProgress::LevelXpAsked() {
    static Event<float&> event;
    return event;
}

void XpProgress::OnInstanceCreated() {
    const Engine& e = engine();
    // The same run seed and scene repeat the same scatter. The arithmetic is unsigned, so a large
    // seed wraps around.
    dotRandom_.Seed(e.settings().seed * 0x9E3779B97F4A7C15ull +
                    static_cast<uint64_t>(e.activeSceneIndex() + 1));
    calculateXp = true;
    if (Image* bar = xpBarImg.get()) {
        bar->SetFillAmount(0.0f);
        bar->color = darkGreen;
    }
    std::vector<XpDotObject*> dots;
    node()->GetComponentsInChildren(dots, true);
    idle_.assign(dots.size(), Handle<XpDotObject>{});
    idleHead_ = idleCount_ = 0;
    for (XpDotObject* dot : dots) {
        dot->queued_ = true;
        idle_[idleCount_++] = dot;
    }
}

void XpProgress::OnFirstEnabled() {
    FindPerUpgradeNeededXp();
}

void XpProgress::FindPerUpgradeNeededXp() {
    float availableXp = 0.0f;
    LevelXpAsked().Raise(availableXp);
    // A level without experience has no level-ups, rather than a cost of zero (or of NaN).
    perUpgradeNeededXp = availableXp > 0.0f ? availableXp / kLevelUpsPerLevel : 0.0f;
}

void XpProgress::PlayXpGainedDots(Vec3 pos, int32_t xpDotCount, float xpDotValue) {
    for (int32_t i = 0; i < xpDotCount && idleCount_ > 0; ++i) {
        XpDotObject* dot = idle_[idleHead_].get();
        idle_[idleHead_] = Handle<XpDotObject>{};
        // The head wraps: in a ring of 8, slot 7 is followed by slot 0. Head and count move before
        // the null check, so a dead handle leaves the ring too.
        idleHead_ = (idleHead_ + 1) % idle_.size();
        --idleCount_;
        if (!dot) continue;  // gone with its node: the pool is one smaller
        dot->queued_ = false;
        lastXpDot = dot;
        dot->Init(pos, xpDotValue);
    }
}

void XpProgress::ReceiveXpDot(XpDotObject* dot, float lastXpValue) {
    // The queued_ test keeps a dot from entering the ring twice; its experience is credited either
    // way. The tail is head plus count: with 8 slots, head 6 and count 3, the dot goes to slot 1.
    if (dot && !dot->queued_ && idleCount_ < idle_.size()) {
        dot->queued_ = true;
        idle_[(idleHead_ + idleCount_) % idle_.size()] = dot;
        ++idleCount_;
    }
    UpdateXp(lastXpValue);
}

void XpProgress::UpdateXp(float gainedXp) {
    // While a choice is pending the experience is lost, for the level's total too.
    if (!calculateXp) return;
    currentXp += gainedXp;
    totalXpGained += gainedXp;
    StartBarAnimation();
}

float XpProgress::TargetFill() const {
    // Not capped at 1: 60 experience at a cost of 50 gives 1.2.
    return perUpgradeNeededXp > 0.0f ? currentXp / perUpgradeNeededXp : 0.0f;
}

void XpProgress::StartBarAnimation() {
    // Stopping the old routines first leaves a single animation writing the bar. The fill routine
    // then starts ahead of the blink because it sets blinking, which BlinkBar tests at once.
    StopAllRoutines();
    StartRoutine(UpdateXpBarRoutine(TargetFill()));
    StartRoutine(BlinkBar());
}

Routine XpProgress::UpdateXpBarRoutine(float targetValue) {
    lerpValue = 0.0f;
    blinking = true;
    Image* bar = xpBarImg.get();
    const float start = bar ? bar->fillAmount : 0.0f;
    while (bar) {
        bar->SetFillAmount(start + (targetValue - start) * std::clamp(lerpValue, 0.0f, 1.0f));
        if (CheckProgress()) co_return;
        // The last step lands on the target itself, whatever the frame times added up to, so
        // a bar filled exactly to the cost of a level-up does reach full.
        if (lerpValue >= 1.0f) break;
        lerpValue = std::min(lerpValue + time().deltaTime, 1.0f);
        co_await NextFrame{};
        // Fetched again after the wait, as the image may have gone in the meantime.
        bar = xpBarImg.get();
    }
    blinking = false;
}

Routine XpProgress::BlinkBar() {
    // Tested once per full cycle, so a blink that outlasts the fill animation still ends on dark
    // green.
    while (blinking) {
        if (Image* bar = xpBarImg.get()) bar->color = lightGreen;
        co_await WaitSeconds{kBlinkSeconds};
        if (Image* bar = xpBarImg.get()) bar->color = darkGreen;
        co_await WaitSeconds{kBlinkSeconds};
    }
}

bool XpProgress::CheckProgress() {
    const Image* bar = xpBarImg.get();
    if (!bar || bar->fillAmount < 1.0f) return false;
    // The bar keeps the colour it has; the blink and the animation end here.
    StopAllRoutines();
    // Cleared before the cue goes out, so hiding the bar during the choice does not mark an
    // animation to resume.
    blinking = false;
    ++levelUpsOffered;
    cues::UpgradeChoice().Raise(true);
    return true;
}

void XpProgress::ResetXpBar() {
    // totalXpGained stays as it is, since it counts the whole level.
    currentXp = 0.0f;
    if (Image* bar = xpBarImg.get()) bar->SetFillAmount(0.0f);
}

bool XpProgress::UpScreenXpPosition(Vec3& out) const {
    const Camera* cam = Camera::main();
    // Leaves out untouched; a flying dot passes in its start position and so stays there while no
    // camera exists.
    if (!cam) return false;
    const Image* bar = xpBarImg.get();
    return WorldPointUnder(bar ? bar->node() : nullptr, *cam, barPointDistance, engine(), out);
}

void XpProgress::OnDisabled() {
    if (!blinking) return;
    StopAllRoutines();
    resumeBar_ = true;
}

void XpProgress::OnEnabled() {
    if (!resumeBar_) return;
    resumeBar_ = false;
    // Runs from the fill last shown to a freshly computed target, again over a full second of game
    // time.
    StartBarAnimation();
}

}  // namespace gf
