// The level's exit: hidden (scale 0) at its level's position until the last enemy dies, then it
// rises out of the ground; a hero walking in is drawn to its middle, shrinks away, and the round
// ends won.
#pragma once

#include <array>

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"
#include "platform/tween/easing.h"

namespace gf {

template <class T>
class TypeBuilder;
class Collider;

class Portal final : public Singleton<Portal> {
    GF_TYPE(Portal)

public:
    static void Describe(TypeBuilder<Portal>& t);

    void OnTriggerEntered(Collider& other) override;

    /// Rises out of the ground: scale from 0 to `appearScale` over `appearDuration`; the
    /// height goes to `appearUpperHeight` in the first half (then `active`), and settles at
    /// `appearGroundedHeight` in the second.
    void OpenPortal();
    /// The hero's body is drawn to the middle and shrinks away; then the round ends won. Once,
    /// never for a dead hero, and not before the portal has begun to rise.
    void Reach();

    /// Seconds the body takes to reach the middle, and to shrink away.
    static constexpr float kDrawInSeconds = 0.5f;
    static constexpr float kShrinkSeconds = 0.2f;

    Ease type = Ease::OutBack;
    /// World heights: first risen to, then settled at.
    float appearUpperHeight = 1.5f;
    float appearGroundedHeight = 0.0f;
    /// Seconds, the whole appearance.
    float appearDuration = 1.2f;
    float appearScale = 1.0f;
    Handle<Node> portalMiddlePoint;
    /// Risen: from here on a gate pass no longer turns the guide away from it.
    bool active = false;
    /// The rise has begun. Until then the portal has no size and a hero walking over its
    /// spot does not reach it (the physics keeps a zero-sized volume a speck, not nothing).
    bool opened = false;
    /// The hero has walked in; the round is ending.
    bool reached = false;

    /// The portal's local position in levels 1 to 9. Past level 9 the portal keeps the
    /// position it was authored at.
    static constexpr std::array<Vec3, 9> portalPositions{{
        {89.86906f, 5.15f, 237.8873f},
        {30.3f, 5.15f, 346.7f},
        {-63.59f, 5.15f, 330.65f},
        {52.3f, 5.15f, 376.1f},
        {23.6f, 5.15f, 360.1f},
        {30.45f, 5.15f, 364.48f},
        {30.43f, 5.15f, 488.8f},
        {22.6f, 5.15f, 511.38f},
        {44.84f, 5.15f, 404.82f},
    }};

protected:
    /// Hidden (scale 0, so its volume has no size) at its level's position.
    void OnInstanceCreated() override;
};

}  // namespace gf
