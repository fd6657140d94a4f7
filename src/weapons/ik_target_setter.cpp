/*
 * Splits the hero's recorded targets between the arms by comparing their signed angles. OnFrame
 * only writes the holders' nearestEnemy handles; the holders do the turning themselves, and
 * SwitchBehaviour enables them for ranged weapons alone. Without the record or either holder, a
 * frame changes nothing.
 */
#include "weapons/ik_target_setter.h"

#include <limits>

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "weapons/ik_gun_holder.h"
#include "weapons/player_target_data.h"

namespace gf {

void IKTargetSetter::Describe(TypeBuilder<IKTargetSetter>& t) {
    t.Field("leftIKTarget", &IKTargetSetter::leftIKTarget)
        .Field("rightIKTarget", &IKTargetSetter::rightIKTarget)
        .Field("targetData", &IKTargetSetter::targetData)
        .State("signedToNearest", &IKTargetSetter::signedToNearest)
        .State("signedToSecondNearest", &IKTargetSetter::signedToSecondNearest)
        .Op("SwitchBehaviour", &IKTargetSetter::SwitchBehaviour);
}
GF_REGISTER(IKTargetSetter)

void IKTargetSetter::OnFirstEnabled() {
    if (!targetData) targetData = node()->GetComponentInChildren<PlayerTargetData>();
    if (PlayerBrain* brain = node()->GetComponentInParent<PlayerBrain>())
        brain->OnWeaponTypeSwitched.AddListener(this, [this](WeaponType w) { SwitchBehaviour(w); });
}

void IKTargetSetter::SwitchBehaviour(WeaponType type) {
    const bool on = type == WeaponType::DoubleRanged;
    if (IkGunHolder* l = leftIKTarget.get()) l->SetEnabled(on);
    if (IkGunHolder* r = rightIKTarget.get()) r->SetEnabled(on);
}

void IKTargetSetter::OnFrame() {
    PlayerTargetData* data = targetData.get();
    IkGunHolder* left = leftIKTarget.get();
    IkGunHolder* right = rightIKTarget.get();
    if (!data || !left || !right) return;
    Node* first = data->FirstClosestEnemy.get();
    Node* second = data->SecondClosestEnemy.get();
    // A lone target goes to both arms, and each then checks it against its own sector.
    if (first && !second) {
        left->nearestEnemy = first;
        right->nearestEnemy = first;
        return;
    }
    Vec3 forward = node()->forward();
    forward.y = 0.0f;
    auto angleTo = [&](Node* target) {
        Vec3 d = target->position() - node()->position();
        const float len = glm::length(d);
        d = len < 0.00001f ? Vec3(0.0f) : d / len;
        // Height is dropped so that only the bearing counts. SignedAngle normalizes both vectors
        // again, so the shortened length does no harm.
        d.y = 0.0f;
        return IkGunHolder::SignedAngle(forward, d);
    };
    // The extremes stand in for missing targets. With no target at all the largest value beats the
    // lowest, so the branch below hands both arms an empty handle.
    signedToNearest = first ? angleTo(first) : std::numeric_limits<float>::max();
    signedToSecondNearest = second ? angleTo(second) : std::numeric_limits<float>::lowest();
    if (signedToNearest == 0.0f) return;  // straight ahead: keep last frame's hands
    // With the nearest at 30 degrees and the second at -20, the right arm takes the nearest; with
    // the angles swapped it takes the second.
    if (signedToNearest > signedToSecondNearest) {
        right->nearestEnemy = first;
        left->nearestEnemy = second;
    } else {
        right->nearestEnemy = second;
        left->nearestEnemy = first;
    }
}

}  // namespace gf
