// An arm's aim node: turns toward its hand's target within the arm's sector, reports when it is
// on target (which lets its gun fire) and otherwise returns to a rest direction. The hand IK
// target hangs below it, so the hand follows.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Node;

class IkGunHolder final : public Component {
    GF_TYPE(IkGunHolder)

public:
    static void Describe(TypeBuilder<IkGunHolder>& t);

    /// This hand's target, set every frame by IKTargetSetter.
    Handle<Node> nearestEnemy;
    /// The point the arm looks at with no target.
    Handle<Node> defaultPoint;
    /// The arm's sector, degrees from the hero's forward (positive to the right), exclusive.
    float min = -80.0f;
    float max = 80.0f;
    float signedAngle = 0.0f;
    Vec3 dir{0.0f};
    /// The reference whose forward the sector is measured from: the grandparent node.
    Handle<Node> player;
    /// On a usable target this frame (within kOnTargetDegrees).
    bool hasTarget = false;
    /// The round ended: no more returning to rest.
    bool disabledIk = false;

    void OnCreated() override;
    void OnFirstEnabled() override;
    void OnFrame() override;

    /// Signed angle from `from` to `to` around world up, degrees: positive to the right.
    static float SignedAngle(Vec3 from, Vec3 to);

    static constexpr float kTurnRate = 5.0f;
    static constexpr float kRestRate = 10.0f;
    static constexpr float kOnTargetDegrees = 7.0f;
    static constexpr float kAimHeight = 0.5f;

private:
    void Rest(float dt);
};

}  // namespace gf
