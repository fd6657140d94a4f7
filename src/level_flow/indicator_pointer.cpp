/*
 * Keeps an arrow on a border near the screen's edge, turned toward one target node. Creation
 * caches the screen size and derives the centre and border from it; the first enabling fetches the
 * target and listens for the hero being trapped. Each late frame projects the target to a screen
 * point, tests that point for visibility and then overwrites it with the border point, so the test
 * has to come first. This node carries position and direction, while its child carries the image's
 * flip, its on/off state and the shrinking.
 */
#include "level_flow/indicator_pointer.h"

#include <cmath>

#include "framework/hero_view.h"
#include "level_flow/ai_manager.h"
#include "platform/camera/camera.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/tween/tween_system.h"

namespace gf {

Vec3 IndicatorPointerHelper::GetScreenPosition(const Camera& camera, Vec3 worldPosition) {
    return camera.WorldToScreenPoint(worldPosition);
}

bool IndicatorPointerHelper::IsTargetVisible(Vec3 p, Vec2 screenSize) {
    return p.z > 0.0f && p.x > 0.0f && p.x < screenSize.x && p.y > 0.0f && p.y < screenSize.y;
}

void IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(Vec3& p, float& angle, Vec3 centre,
                                                               Vec3 bounds) {
    p -= centre;
    // The centre passed in has z 0, so z is still the depth. A point behind the camera projects
    // mirrored through the centre, and negating the offset turns it back to the target's side.
    if (p.z < 0.0f) p = -p;
    angle = std::atan2(p.y, p.x);
    const float m = std::tan(angle);
    float x = p.x > 0.0f ? bounds.x : -bounds.x;
    float y = m * x;
    // The ray is first cut at the left or right edge, then at the top or bottom if that
    // overshoots. With bounds (864, 486) and offset (200, 400), m is 2 and y would be 1728, so the
    // point becomes (243, 486).
    if (y > bounds.y) {
        x = bounds.y / m;
        y = bounds.y;
    } else if (y < -bounds.y) {
        x = -bounds.y / m;
        y = -bounds.y;
    }
    p = Vec3(x, y, 0.0f) + centre;
}

void IndicatorPointer::Describe(TypeBuilder<IndicatorPointer>& t) {
    // After the level start, which lists the gates this reads.
    t.Setup(SetupOrder::Start)
        .Field("pointerRectTransform", &IndicatorPointer::pointerRectTransform)
        .State("target", &IndicatorPointer::target)
        .State("screenCenter", &IndicatorPointer::screenCenter)
        .State("screenBounds", &IndicatorPointer::screenBounds)
        .State("screenPosition", &IndicatorPointer::screenPosition)
        .Op("RestrictArrow", &IndicatorPointer::RestrictArrow);
}
GF_REGISTER(IndicatorPointer)

void IndicatorPointer::OnInstanceCreated() {
    mainCamera = Camera::main();
    screenSize_ = engine().screenSize();
    screenCenter = Vec3(0.5f * screenSize_.x, 0.5f * screenSize_.y, 0.0f);
    // Half-sizes measured from the centre: a 1920 × 1080 screen gives (864, 486).
    screenBounds = Vec3(kBorder * 0.5f * screenSize_.x, kBorder * 0.5f * screenSize_.y, 0.0f);
}

void IndicatorPointer::OnFirstEnabled() {
    // Created before the camera (the scene's nodes come to life in file order, which nothing
    // may rely on): every camera is up by now.
    if (!mainCamera) mainCamera = Camera::main();
    // The gate is asked for once, here; drawing keeps to this target afterwards.
    if (const Ai_Manager* manager = Ai_Manager::Existing())
        target = manager->GetNextGateTransform();
    if (HeroView* hero = HeroView::Existing())
        hero->OnTrappedInArea().AddListener(this, [this](bool trapped) { RestrictArrow(trapped); });
    StartRoutine(Settle());
}

Routine IndicatorPointer::Settle() {
    co_await NextFrame{};
    co_await NextFrame{};
    node()->SetAsLastSibling();
}

void IndicatorPointer::RestrictArrow(bool active) {
    Node* arrow = pointerRectTransform.get();
    if (!arrow) return;
    TweenSystem& tweens = TweenSystem::Of(engine());
    // An area cleared within the 0.3 seconds of shrinking would otherwise leave two tweens pulling
    // the scale opposite ways.
    tweens.Kill(arrow);
    tweens.Scale(*arrow, Vec3(active ? 0.0f : 1.0f), kRestrictSeconds);
}

void IndicatorPointer::OnLateFrame() {
    DrawIndicator();
}

void IndicatorPointer::DrawIndicator() {
    Node* arrow = pointerRectTransform.get();
    const Node* goal = target.get();
    const Camera* camera = mainCamera.get();
    // A level without gates (or a scene without a camera) has nothing to point at.
    if (arrow) arrow->SetActive(goal && camera);
    if (!goal || !camera) return;
    screenPosition = IndicatorPointerHelper::GetScreenPosition(*camera, goal->position());
    if (arrow)
        arrow->SetLocalRotation(
            EulerDegrees(IndicatorPointerHelper::IsTargetVisible(screenPosition, screenSize_)
                             ? arrowPointingInScreen
                             : arrowPointingOffScreen));
    float angle = 0.0f;
    IndicatorPointerHelper::GetArrowIndicatorPositionAndAngle(screenPosition, angle, screenCenter,
                                                              screenBounds);
    node()->SetLocalRotation(EulerDegrees(Vec3(0.0f, 0.0f, glm::degrees(angle))));
    // The point is in screen pixels but set as a local position, so it matches the screen only
    // under an unscaled, unrotated parent whose origin is the bottom left corner.
    node()->SetLocalPosition(screenPosition);
}

}  // namespace gf
