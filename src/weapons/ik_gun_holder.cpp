/*
 * Turns an arm toward its target at a limited rate and reports when the aim is close enough. Each
 * frame OnFrame clears hasTarget, checks the target against the sector, and either steps toward it
 * or hands over to Rest. The sector's reference node is looked up once, in OnCreated, so the arm
 * must already hang in its place by then.
 */
#include "weapons/ik_gun_holder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "framework/game_events.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"

namespace gf {

void IkGunHolder::Describe(TypeBuilder<IkGunHolder>& t) {
    t.Field("defaultPoint", &IkGunHolder::defaultPoint)
        .Field("min", &IkGunHolder::min)
        .Field("max", &IkGunHolder::max)
        .State("nearestEnemy", &IkGunHolder::nearestEnemy)
        .State("signedAngle", &IkGunHolder::signedAngle)
        .State("hasTarget", &IkGunHolder::hasTarget)
        .State("disabledIk", &IkGunHolder::disabledIk);
}
GF_REGISTER(IkGunHolder)

namespace {
Vec3 UnitOrZero(Vec3 v) {
    const float len = glm::length(v);
    return len < 0.00001f ? Vec3(0.0f) : v / len;
}
}  // namespace

// The size is the full angle in space and only the sign comes from the cross product's y: from (0,
// 0, 1) to (1, 0, 0) gives y = 1, so +90.
float IkGunHolder::SignedAngle(Vec3 from, Vec3 to) {
    const Vec3 a = UnitOrZero(from), b = UnitOrZero(to);
    if (a == Vec3(0.0f) || b == Vec3(0.0f)) return 0.0f;
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    return glm::cross(a, b).y < 0.0f ? -angle : angle;
}

void IkGunHolder::OnCreated() {
    Node* parent = node()->parent();
    player = parent ? parent->parent() : nullptr;
}

void IkGunHolder::OnFirstEnabled() {
    if (GameEvents* events = GameEvents::Existing())
        events->OnGameEnded.AddListener(this, [this] { disabledIk = true; });
}

void IkGunHolder::OnFrame() {
    const float dt = time().deltaTime;
    // Cleared before any exit, so a lost or out-of-sector target leaves no old permission to fire.
    hasTarget = false;
    Node* target = nearestEnemy.get();
    Node* reference = player.get();
    if (!target || !reference) {
        Rest(dt);
        return;
    }
    dir = UnitOrZero(target->position() + Vec3(0, kAimHeight, 0) - node()->position());
    signedAngle = SignedAngle(reference->forward(), dir);
    if (!(min < signedAngle && signedAngle < max)) {
        Rest(dt);
        return;
    }
    const Vec3 forward = node()->forward();
    const Vec3 step = dir - forward;
    // Limits the step along the straight line between the two directions: a frame of 0.02 s allows
    // 0.1. A partial step gives a vector that is not of length one, hence the normalizing below.
    const float maxStep = kTurnRate * dt;
    const float len = glm::length(step);
    const Vec3 turned = len <= maxStep ? dir : forward + step * (maxStep / len);
    if (glm::length(turned) > 1e-5f)
        node()->SetRotation(glm::quatLookAtLH(glm::normalize(turned), Vec3(0, 1, 0)));
    const float off =
        glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(turned), dir), -1.0f, 1.0f)));
    hasTarget = off < kOnTargetDegrees;
}

void IkGunHolder::Rest(float dt) {
    // Only the return to rest stops when the round ends; OnFrame still follows a target within the
    // sector.
    if (disabledIk) return;
    Node* point = defaultPoint.get();
    if (!point) return;
    const Vec3 look = point->position() - node()->position();
    if (glm::dot(look, look) < 1e-10f) return;
    Quat goal = glm::quatLookAtLH(glm::normalize(look), Vec3(0, 1, 0));
    Quat current = node()->rotation();
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way.
    if (glm::dot(current, goal) < 0.0f) goal = -goal;
    // A frame of 0.02 s blends a fifth of the way; the clamp keeps frames longer than 0.1 s from
    // overshooting.
    node()->SetRotation(
        glm::normalize(glm::lerp(current, goal, std::clamp(kRestRate * dt, 0.0f, 1.0f))));
}

}  // namespace gf
