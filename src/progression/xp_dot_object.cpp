#include "progression/xp_dot_object.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "progression/xp_progress.h"

namespace gf {

void XpDotObject::Describe(TypeBuilder<XpDotObject>& t) {
    t.State("blastDestination", &XpDotObject::blastDestination)
        .State("blastDuration", &XpDotObject::blastDuration)
        .State("lastXpValue", &XpDotObject::lastXpValue)
        .State("transitionLerpValue", &XpDotObject::transitionLerpValue)
        .State("transitionStartPos", &XpDotObject::transitionStartPos)
        .State("idle", &XpDotObject::isIdle)
        .State("flyingToBar", &XpDotObject::isFlyingToBar);
}
GF_REGISTER(XpDotObject)

void XpDotObject::OnCreated() {
    // A dot first switched on by its launch is already on its way.
    if (phase_ == Phase::Idle) node()->SetActive(false);
}

void XpDotObject::Init(Vec3 pos, float xpDotValue) {
    const Camera* cam = Camera::main();
    node()->SetPosition(cam ? TowardCamera(*cam, pos) : pos);
    phase_ = Phase::Scattering;
    interrupted_ = false;
    node()->SetActive(true);
    XpProgress* bar = XpProgress::Existing();
    Random& rng = bar ? bar->DotRandom() : random();
    blastDuration = rng.Range(kBlastMinSeconds, kBlastMaxSeconds);
    // Up to six units back and to the left, never forward or right: the scatter stays on the
    // side of the screen the bar's flight starts from.
    const auto a = static_cast<float>(rng.Range(-1, 1));
    const auto b = static_cast<float>(rng.Range(-1, 1));
    const float r = rng.Range(kRiseMin, kRiseMax);
    // Measured from the enemy's point, not from the start moved toward the camera.
    blastDestination = pos + kScatter * Vec3(a, r, b);
    blast_ = TweenSystem::Of(engine())
                 .Move(*node(), blastDestination, blastDuration)
                 .SetEase(Ease::OutQuad)
                 .SetTarget(this)
                 .OnComplete([this] { BeginFlight(); });
    lastXpValue = xpDotValue;
}

void XpDotObject::BeginFlight() {
    phase_ = Phase::Flying;
    // A dot whose bar is hidden (the HUD behind a panel) waits to be shown.
    if (!isActiveAndEnabled()) {
        interrupted_ = true;
        return;
    }
    StartRoutine(MoveToUiRoutine());
}

Routine XpDotObject::MoveToUiRoutine() {
    transitionLerpValue = 0.0f;
    transitionStartPos = node()->position();
    while (transitionLerpValue <= 1.0f) {
        // The bar's point is read anew each frame: it rides along with the camera.
        Vec3 target = transitionStartPos;
        if (const XpProgress* bar = XpProgress::Existing()) bar->UpScreenXpPosition(target);
        const float t = std::clamp(transitionLerpValue, 0.0f, 1.0f);
        node()->SetPosition(transitionStartPos + (target - transitionStartPos) * t);
        transitionLerpValue += kFlightSpeed * time().deltaTime;
        co_await NextFrame{};
    }
    OnTransitionEnded();
}

void XpDotObject::OnTransitionEnded() {
    phase_ = Phase::Idle;
    if (XpProgress* bar = XpProgress::Existing()) bar->ReceiveXpDot(this, lastXpValue);
    node()->SetActive(false);
}

void XpDotObject::OnDisabled() {
    if (phase_ == Phase::Idle) return;
    // Hidden mid-way: nothing moves it until it is shown again.
    blast_.Kill();
    StopAllRoutines();
    interrupted_ = true;
}

void XpDotObject::OnEnabled() {
    if (!interrupted_ || phase_ == Phase::Idle) return;
    interrupted_ = false;
    BeginFlight();
}

}  // namespace gf
