// The arrow at the edge of the screen that points toward the level's first gate, taken from
// the bookkeeping once the level has started. It sits where the ray from the screen centre
// toward the target leaves a rectangle 90% of the screen's size, whether or not the target is
// visible; visibility only turns the arrow image round. It shrinks away while the hero is
// trapped in a fight area and grows back when the area is cleared.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Camera;

/// The screen geometry of the indicator. Screen points are pixels with the origin at the bottom
/// left; z is the depth in front of the camera.
struct IndicatorPointerHelper {
    static Vec3 GetScreenPosition(const Camera& camera, Vec3 worldPosition);
    /// In front of the camera and strictly inside a screen of `screenSize` pixels.
    static bool IsTargetVisible(Vec3 screenPosition, Vec2 screenSize);
    /// Moves `screenPosition` to where the ray from `screenCenter` toward it (mirrored through
    /// the centre when behind the camera) meets the rectangle of half-size `screenBounds`, and
    /// sets `angle` (radians, counter-clockwise from +x) to that ray's direction.
    static void GetArrowIndicatorPositionAndAngle(Vec3& screenPosition, float& angle,
                                                  Vec3 screenCenter, Vec3 screenBounds);
};

class IndicatorPointer final : public Singleton<IndicatorPointer> {
    GF_TYPE(IndicatorPointer)

public:
    static void Describe(TypeBuilder<IndicatorPointer>& t);

    Handle<Node> target;
    /// The arrow image, a child of this node.
    Handle<Node> pointerRectTransform;
    Handle<Camera> mainCamera;
    /// Pixels, read once when the indicator is created.
    Vec3 screenCenter{0.0f};
    Vec3 screenBounds{0.0f};
    Vec3 screenPosition{0.0f};

    /// Arrow local rotations, Euler degrees.
    static constexpr Vec3 arrowPointingInScreen{0.0f, 180.0f, 0.0f};
    static constexpr Vec3 arrowPointingOffScreen{0.0f, 0.0f, 0.0f};
    /// Fraction of the screen's half-size the indicator moves on.
    static constexpr float kBorder = 0.9f;
    /// Seconds the arrow takes to shrink away or grow back.
    static constexpr float kRestrictSeconds = 0.3f;

    /// `active`: the hero is trapped in a fight area, so the arrow shrinks away; else it grows.
    void RestrictArrow(bool active);
    void DrawIndicator();

    void OnFirstEnabled() override;
    void OnLateFrame() override;

protected:
    void OnInstanceCreated() override;

private:
    Routine Settle();
    Vec2 screenSize_{0.0f};
};

}  // namespace gf
