/*
 * Turns joystick axes into a move direction, animation parameters and the model's rotation. Each
 * frame OnFrame passes the axes to Steer, which stores the direction, feeds the animation and then
 * calls Turn. Turn faces the detected enemies, or else the stored direction. A stun sets
 * stoppedFunc through the brain's event, which halts both steps, while spinning halts the turn
 * alone.
 */
#include "player/player_controller.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "framework/game_events.h"
#include "framework/transform_deep_child_extension.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/widgets/joystick.h"
#include "player/player_anim_controller.h"
#include "player/player_brain.h"
#include "player/player_data.h"
#include "weapons/player_target_data.h"

namespace gf {

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.State("playerChild", &PlayerController::playerChild)
        .State("moveDirection", &PlayerController::moveDirection)
        .State("relativeDirection", &PlayerController::relativeDirection)
        .State("tempMidPoint", &PlayerController::tempMidPoint)
        .State("spinning", &PlayerController::spinning)
        .State("stoppedFunc", &PlayerController::stoppedFunc);
}
GF_REGISTER(PlayerController)

void PlayerController::OnFirstEnabled() {
    if (PlayerBrain* brain = node()->GetComponent<PlayerBrain>())
        brain->onStunnedStateChange.AddListener(this, [this](bool s) { RestrictFunctionality(s); });
    if (GameEvents* events = GameEvents::Existing())
        events->OnGameStarted.AddListener(this, [this] { OnRoundStarted(); });
    // Nothing steers before the round starts.
    SetEnabled(false);
    midPoint = FindDeepChild(node(), "MidPoint");
}

void PlayerController::OnRoundStarted() {
    SetEnabled(true);
    joystick = scene().FindComponent<Joystick>();
}

void PlayerController::OnFrame() {
    Joystick* stick = joystick.get();
    // A missing joystick counts as centred, so Steer still runs and the animation goes to
    // standing.
    Steer(stick ? stick->axes() : Vec2(0.0f), time().deltaTime);
}

void PlayerController::Steer(Vec2 axes, float dt) {
    PlayerBrain* brain = node()->GetComponent<PlayerBrain>();
    // Returning here leaves moveDirection at its last value, so the direction of the drag can
    // still be read during a release jump or stun.
    if (stoppedFunc || (brain && brain->releaseJumping)) return;
    Node* body = playerChild.get();
    if (!body) return;
    PlayerAnimController* anim = body->GetComponent<PlayerAnimController>();
    // A dead hero takes no input: the joystick must not undo the death sink.
    if (brain && brain->isDead) axes = Vec2(0.0f);
    moveDirection = Vec3(axes.x, 0.0f, axes.y);
    // The inverse rotation takes world axes to the model's own: a model facing +x and running
    // along +x gets (0, 0, 1), straight ahead.
    relativeDirection = glm::inverse(body->rotation()) * moveDirection;
    if (anim) {
        anim->UpdateMovementParameters(relativeDirection.x, relativeDirection.z, spinning);
        anim->ChangeRunningState(glm::length(moveDirection) > kRunThreshold);
    }
    if (!brain || !brain->isDead) Turn(dt);
}

namespace {
// The rotation that looks along `dir` with world up; nullopt for a direction too short to have
// one (the hero then keeps its rotation).
bool LookAlong(Vec3 dir, Quat& out) {
    dir.y = 0.0f;
    // Compares the squared length, so the limit is a length of 0.00001. It must come before
    // normalize, which would divide by zero. On false `out` is not written, so callers must not
    // use it.
    if (glm::dot(dir, dir) < 1e-10f) return false;
    out = glm::quatLookAtLH(glm::normalize(dir), Vec3(0, 1, 0));
    return true;
}
}  // namespace

void PlayerController::Turn(float dt) {
    if (spinning || stoppedFunc) return;
    Node* body = playerChild.get();
    PlayerBrain* brain = node()->GetComponent<PlayerBrain>();
    if (brain && brain->enemyDetected) {
        PlayerTargetData* targets = node()->GetComponentInChildren<PlayerTargetData>();
        Node* first = targets ? targets->FirstClosestEnemy.get() : nullptr;
        Node* second = targets ? targets->SecondClosestEnemy.get() : nullptr;
        // Used when an enemy is flagged but there is no first target: the hero keeps facing the
        // last mid point, if there is one.
        Vec3 target = midPoint ? midPoint->position() : body->position();
        if (first && second)
            target = 0.5f * (first->position() + second->position());
        else if (first)
            target = first->position();
        tempMidPoint = Vec3(target.x, kFacingHeight, target.z);
        if (Node* mid = midPoint.get()) {
            const Vec3 from = mid->position();
            const Vec3 step = tempMidPoint - from;
            const float maxStep = kMidPointSpeed * dt;
            const float len = glm::length(step);
            // A frame of 0.02 s allows 1 unit of travel. The first branch also catches a zero
            // length, which keeps the division valid.
            mid->SetPosition(len <= maxStep ? tempMidPoint : from + step * (maxStep / len));
        }
        // Aims at the target point itself, not at the mid point node that is still travelling
        // toward it.
        Vec3 dir = tempMidPoint - body->position();
        dir = glm::length(dir) < 0.00001f ? Vec3(0.0f) : glm::normalize(dir);
        Quat goal;
        // A point straight above or below passes the length check but has no horizontal direction,
        // so the rotation stays as it is.
        if (!LookAlong(dir, goal)) return;
        const float rate = brain->playerData ? brain->playerData->rotationSpeed : kRunTurnRate;
        // Closes a fraction of the remaining angle: 0.02 s at rate 10 turns 20% of it. slerp takes
        // the short way round by itself, unlike the lerp below.
        body->SetRotation(glm::slerp(body->rotation(), goal, std::clamp(dt * rate, 0.0f, 1.0f)));
        return;
    }
    Quat goal;
    // With the stick centred there is no direction, and the hero keeps its last facing.
    if (!LookAlong(moveDirection, goal)) return;
    const float f = std::clamp(dt * kRunTurnRate, 0.0f, 1.0f);
    Quat current = body->rotation();
    // A quaternion and its negative are the same rotation, but lerp would blend through the long
    // arc when their dot product is negative.
    if (glm::dot(current, goal) < 0.0f) goal = -goal;  // the short way round
    // Blending two unit quaternions gives one shorter than unit length, so it is normalized before
    // use as a rotation.
    body->SetRotation(glm::normalize(glm::lerp(current, goal, f)));
}

}  // namespace gf
