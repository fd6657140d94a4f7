#include "platform/animation/arm_ik.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void ArmIK::Describe(TypeBuilder<ArmIK>& t) {
    t.Field("upperArm", &ArmIK::upperArm);
    t.Field("forearm", &ArmIK::forearm);
    t.Field("hand", &ArmIK::hand);
    t.Field("target", &ArmIK::target);
    t.Field("hint", &ArmIK::hint);
    t.Field("weight", &ArmIK::weight);
    t.Field("matchRotation", &ArmIK::matchRotation);
    t.Field("ikActive", &ArmIK::ikActive);
    t.Op("SetIKActive", &ArmIK::SetIKActive);
}

ArmIK::~ArmIK() {
    if (system_) system_->Remove(this);
}

void ArmIK::OnEnabled() {
    system_ = engine().GetSystem<AnimationSystem>();
    if (system_) system_->Add(this);
}

void ArmIK::OnDisabled() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

namespace {

float AngleBetween(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

/// Turns `node` in world space by `delta`, keeping its position.
void TurnWorld(Node& node, Quat delta) {
    node.SetRotation(glm::normalize(delta * node.rotation()));
}

}  // namespace

void ArmIK::Solve() {
    Node* a = upperArm.get();
    Node* b = forearm.get();
    Node* c = hand.get();
    Node* t = target.get();
    if (!ikActive || !a || !b || !c || !t || weight <= 0.0f) return;

    const Vec3 pa = a->position(), pb = b->position(), pc = c->position();
    const float lab = glm::length(pb - pa), lbc = glm::length(pc - pb);
    if (lab < 1e-5f || lbc < 1e-5f) return;
    const Vec3 goal = glm::mix(pc, t->position(), std::clamp(weight, 0.0f, 1.0f));
    // Just short of full reach, so the elbow never locks straight and flips.
    const float lat = std::clamp(glm::length(goal - pa), 1e-4f, (lab + lbc) * 0.9999f);

    // Bend the elbow in the arm's own plane until shoulder-to-hand spans the goal distance
    // (law of cosines); a straight arm bends toward the hint, else toward its up.
    Vec3 axis = glm::cross(pb - pa, pc - pb);
    if (glm::dot(axis, axis) < 1e-10f)
        axis = glm::cross(pc - pa, hint ? hint->position() - pa : a->up());
    if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(pc - pa, a->right());
    axis = glm::normalize(axis);
    const float elbowNow = AngleBetween(pa - pb, pc - pb);
    const float elbowWanted = std::acos(
        std::clamp((lab * lab + lbc * lbc - lat * lat) / (2.0f * lab * lbc), -1.0f, 1.0f));
    const float side = glm::dot(glm::cross(pa - pb, pc - pb), axis) >= 0.0f ? 1.0f : -1.0f;
    TurnWorld(*b, glm::angleAxis(side * (elbowWanted - elbowNow), axis));

    // Swing the whole arm about the shoulder so the hand lies on the goal.
    const Vec3 from = c->position() - pa, to = goal - pa;
    const Vec3 swingAxis = glm::cross(from, to);
    if (glm::dot(swingAxis, swingAxis) > 1e-12f)
        TurnWorld(*a, glm::angleAxis(AngleBetween(from, to), glm::normalize(swingAxis)));

    // Twist about the shoulder-goal line so the elbow points toward the hint.
    if (Node* h = hint.get()) {
        const Vec3 line = glm::normalize(to);
        auto flat = [&](Vec3 v) { return v - line * glm::dot(v, line); };
        const Vec3 elbow = flat(b->position() - pa), wanted = flat(h->position() - pa);
        if (glm::dot(elbow, elbow) > 1e-10f && glm::dot(wanted, wanted) > 1e-10f) {
            const float sign = glm::dot(glm::cross(elbow, wanted), line) >= 0.0f ? 1.0f : -1.0f;
            TurnWorld(*a, glm::angleAxis(sign * AngleBetween(elbow, wanted), line));
        }
    }
    if (matchRotation)
        c->SetRotation(glm::slerp(c->rotation(), t->rotation(), std::clamp(weight, 0.0f, 1.0f)));
}

GF_REGISTER(ArmIK)

}  // namespace gf
