/*
 * Drives the hero's animator and moves the model to match. Play and state methods set animator
 * parameters and keep what the action needs later: a callback, a direction or a flag. The
 * animation event methods then run the stored callback, let go of a thrown object, end a jump or
 * switch the mace's hit flag. OnAnimatorMotion turns the flags into a displacement, and each such
 * step must pass TryMoveTo, which refuses blocked or groundless spots. Brain and controller are
 * looked up among the parents at each use and may be absent.
 */
#include "player/player_anim_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "framework/layers_mask_handler.h"
#include "platform/animation/animator.h"
#include "platform/animation/arm_ik.h"
#include "platform/animation/controller_codec.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "platform/tween/tween_system.h"
#include "player/player_brain.h"
#include "player/player_controller.h"
#include "player/player_data.h"
#include "player/player_health_canvas.h"
#include "player/player_input.h"
#include "weapons/env_interactable_base.h"

namespace gf {

namespace {
// The names must match the parameters in the animator controllers letter for letter, since only
// their hashes are passed to the animator.
constexpr uint32_t kX = AnimHash("xValue");
constexpr uint32_t kY = AnimHash("yValue");
constexpr uint32_t kRun = AnimHash("Run");
constexpr uint32_t kHit = AnimHash("Hit");
constexpr uint32_t kCast = AnimHash("Cast");
constexpr uint32_t kTumble = AnimHash("Tumble");
constexpr uint32_t kHold = AnimHash("Hold");
constexpr uint32_t kHolding = AnimHash("Holding");
constexpr uint32_t kThrow = AnimHash("Throw");
constexpr uint32_t kDie = AnimHash("Die");
constexpr uint32_t kStun = AnimHash("Stun");
constexpr uint32_t kRevive = AnimHash("Revive");
constexpr uint32_t kReleaseJump = AnimHash("ReleaseJump");
}  // namespace

void PlayerAnimController::Describe(TypeBuilder<PlayerAnimController>& t) {
    t.Field("RangedController", &PlayerAnimController::RangedController)
        .Field("MeleeController", &PlayerAnimController::MeleeController)
        .State("isRunning", &PlayerAnimController::isRunning)
        .State("holdingObject", &PlayerAnimController::holdingObject)
        .State("hittingWithMace", &PlayerAnimController::hittingWithMace)
        .State("tumbling", &PlayerAnimController::tumbling)
        .State("releaseJumping", &PlayerAnimController::releaseJumping)
        .State("isStunned", &PlayerAnimController::isStunned)
        .State("defaultHeight", &PlayerAnimController::defaultHeight)
        .Op("OnCastAnimEvent", &PlayerAnimController::OnCastAnimEvent)
        .Op("OnTumbleAnimEvent", &PlayerAnimController::OnTumbleAnimEvent)
        .Op("OnReleaseJumpEndedAnimEvent", &PlayerAnimController::OnReleaseJumpEndedAnimEvent)
        .Op("OnThrowAnimEvent", &PlayerAnimController::OnThrowAnimEvent)
        .Op("MaceAnimHitControl", &PlayerAnimController::MaceAnimHitControl);
}
GF_REGISTER(PlayerAnimController)

PlayerBrain* PlayerAnimController::Brain() const {
    return node()->GetComponentInParent<PlayerBrain>();
}

PlayerController* PlayerAnimController::Controller() const {
    return node()->GetComponentInParent<PlayerController>();
}

void PlayerAnimController::OnCreated() {
    anim = node()->GetComponent<Animator>();
    std::vector<ArmIK*> arms;
    node()->GetComponentsInChildren(arms, true);
    // The first arm found counts as left and the second as right, so the order of the arms in the
    // model decides the sides. With a single arm the right handle stays empty, which SetArmIK
    // accepts.
    if (!arms.empty()) leftArmIK = arms[0];
    if (arms.size() > 1) rightArmIK = arms[1];
    // Running and the revive return the hero to this height, so it is taken before any sink or
    // tumble has moved the node.
    defaultHeight = node()->position().y;
}

void PlayerAnimController::OnFirstEnabled() {
    if (PlayerBrain* brain = Brain())
        brain->OnWeaponTypeSwitched.AddListener(this, [this](WeaponType w) { SwitchAnimators(w); });
    PlayerInput* input = PlayerInput::Instance();
    // Both finger events reset the blend values, so the direction of an earlier drag does not
    // carry over into the next pose.
    input->OnFingerDownEvent.AddListener(this, [this] {
        if (Animator* a = anim.get()) a->SetFloat(kX, 0.0f), a->SetFloat(kY, 0.0f);
    });
    input->OnFingerUpEvent.AddListener(this, [this] {
        Animator* a = anim.get();
        PlayerBrain* brain = Brain();
        // A dead hero's finger is on the lose panel, not asking for a throw.
        if (holdingObject && a && !(brain && brain->isDead)) a->SetTrigger(kThrow);
        // Asked on each release, even when the hero is dead or a throw was just triggered; whether
        // a jump follows is up to the brain.
        if (brain) brain->PerformReleaseJump();
        if (a) a->SetFloat(kX, 0.0f), a->SetFloat(kY, 0.0f);
    });
}

void PlayerAnimController::SetArmIK(bool on) {
    if (ArmIK* l = leftArmIK.get()) l->SetIKActive(on);
    if (ArmIK* r = rightArmIK.get()) r->SetIKActive(on);
}

// The arms aim by IK only with two guns. A controller already in place is not set again, and a
// missing asset leaves the current one. Holding an object keeps whichever controller is running
// and only triggers the hold pose. SetHolding comes after the swap so that its flag is written
// with the new controller in place.
void PlayerAnimController::SwitchAnimators(WeaponType type) {
    Animator* a = anim.get();
    switch (type) {
        case WeaponType::DoubleRanged:
            SetArmIK(true);
            if (a && RangedController && a->controller() != RangedController)
                a->SetController(RangedController);
            SetHolding(false);
            break;
        case WeaponType::Melee:
            SetArmIK(false);
            if (a && MeleeController && a->controller() != MeleeController)
                a->SetController(MeleeController);
            SetHolding(false);
            break;
        case WeaponType::Interactable:
            SetArmIK(false);
            if (a) a->SetTrigger(kHold);
            SetHolding(true);
            break;
    }
}

void PlayerAnimController::SetHolding(bool holding) {
    holdingObject = holding;
    // While it holds, the controller leads from running back into the hold pose: a stun, a
    // cast, a jump or a revive ends in running, and the throw starts only from the hold pose.
    if (Animator* a = anim.get()) a->SetBool(kHolding, holding);
}

void PlayerAnimController::ChangeRunningState(bool run) {
    // The animator parameter is written only when the state changes, so calling this every frame
    // is cheap.
    if (run == isRunning) return;
    isRunning = run;
    if (Animator* a = anim.get()) a->SetInt(kRun, run ? 1 : 0);
}

void PlayerAnimController::UpdateMovementParameters(float dirX, float dirY, bool spinning) {
    if (Animator* a = anim.get()) {
        a->SetFloat(kX, dirX);
        a->SetFloat(kY, dirY);
    }
    // Kept until the next call; OnAnimatorMotion reads it and adds a spin step of its own.
    spinMotion = spinning;
}

// The model turns to the horizontal part of `dir`. A direction such as (0, 1, 0) has none, and
// normalising a zero vector would give an invalid rotation, so the model then keeps its heading.
// The full direction is stored and moves the hero while `releaseJumping` is set.
void PlayerAnimController::PlayReleaseJump(Vec3 dir) {
    lastReleasedJumpDir = dir;
    releaseJumping = true;
    Vec3 flat(dir.x, 0.0f, dir.z);
    if (glm::dot(flat, flat) > 1e-10f)
        node()->SetRotation(glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0)));
    if (Animator* a = anim.get()) a->SetTrigger(kReleaseJump);
}

void PlayerAnimController::OnReleaseJumpEndedAnimEvent() {
    // The brain is told while `releaseJumping` is still true; after that the jump no longer moves
    // the hero.
    if (PlayerBrain* brain = Brain()) brain->ReleaseJumpEnded();
    releaseJumping = false;
}

// Shares one callback slot with PlayCast: a second request made before the animation event
// replaces the first one's action.
void PlayerAnimController::PlayTumble(std::function<void()> action) {
    lastCastAction = std::move(action);
    if (Animator* a = anim.get()) a->SetTrigger(kTumble);
}

void PlayerAnimController::PlayCast(std::function<void()> action) {
    lastCastAction = std::move(action);
    if (Animator* a = anim.get()) a->SetTrigger(kCast);
}

void PlayerAnimController::OnCastAnimEvent() {
    // The slot is emptied before the call, so a repeated event does nothing and an action that
    // starts another cast does not have its new callback wiped. The explicit nullptr is needed
    // because a moved-from std::function has an unspecified value.
    auto action = std::move(lastCastAction);
    lastCastAction = nullptr;
    if (action) action();
}

void PlayerAnimController::OnTumbleAnimEvent() {
    auto action = std::move(lastCastAction);
    lastCastAction = nullptr;
    if (action) action();
    // Runs even when no action was stored, and after the action when there was one.
    if (PlayerBrain* brain = Brain()) brain->AccelerateAfterSlam();
}

// Can be reached twice for one throw, from the clip and again from ThrowAnimTransitionEvent when
// the state is left. Emptying the handle at the end makes the second call return early.
void PlayerAnimController::OnThrowAnimEvent() {
    EnvInteractableBase* object = lastInteractableObject.get();
    if (!object) return;
    SetHolding(false);
    object->OnThrow();
    lastInteractableObject.reset();
}

// Only 1 switches hitting on; any other value switches it off.
void PlayerAnimController::MaceAnimHitControl(int canHit) {
    hittingWithMace = canHit == 1;
}

void PlayerAnimController::SetMeleeAttackState(bool on) {
    if (Animator* a = anim.get()) a->SetBool(kHit, on);
}

void PlayerAnimController::PlayDeathAnim() {
    SetArmIK(false);
    // Axis 1 is y. OnAnimatorMotion leaves a dead hero alone, so no movement step pulls him back
    // up while he sinks.
    TweenSystem::Of(engine()).MoveAxis(*node(), 1, kDeathHeight, kDeathSinkSeconds);
    if (Animator* a = anim.get()) {
        // A throw asked for before the death dies with the hero, not at the revive.
        a->ResetTrigger(kThrow);
        a->SetTrigger(kDie);
    }
}

void PlayerAnimController::PlayRevive() {
    // Hands that hold an object stay off the guns' aim until it is thrown.
    SetArmIK(!holdingObject);
    // Ends at the height that Displace also writes, so running on afterwards causes no jump in
    // height.
    TweenSystem::Of(engine()).MoveAxis(*node(), 1, defaultHeight, kReviveSeconds);
    if (Animator* a = anim.get()) a->SetTrigger(kRevive);
}

// The direction moves the hero only while `stun` is true, so its value does not matter in the call
// that ends the stun.
void PlayerAnimController::RestrictStunnedAnimation(bool stun, Vec3 stunDir) {
    isStunned = stun;
    lastStunnedFromDirection = stunDir;
    if (Animator* a = anim.get()) a->SetBool(kStun, stun);
}

void PlayerAnimController::OnAnimatorMotion(Animator& /*animator*/) {
    PlayerBrain* brain = Brain();
    PlayerController* controller = Controller();
    // A dead hero stays where he sank.
    if (!brain || !controller || brain->isDead) return;
    const float dt = time().deltaTime;
    const Vec3 move = controller->moveDirection;
    const PlayerData* data = brain->playerData;
    // The spin step is independent of the chain below, so a hero who spins while running takes
    // both steps.
    if (spinMotion) Displace(kSpinFactor, dt, move, brain->GetMoveSpeed());
    // At most one branch applies, in order of precedence: stun, tumble, release jump, running. A
    // hero stunned in mid-tumble is therefore pushed along the stun direction and not along his
    // own.
    if (isStunned) {
        const float amount = data ? data->stunThrowAmount : 1.0f;
        // With a direction of length 1, an amount of 6 and a dt of 0.02 the push is 0.12 units.
        // Without player data the amount is 1.
        TryMoveTo(node()->position() + lastStunnedFromDirection * dt * amount);
    } else if (tumbling) {
        // Starts from the node's current position, so the height set by the tumble state's curve
        // is not reset to defaultHeight as Displace would do.
        TryMoveTo(node()->position() + move * dt * kTumbleSpeed);
    } else if (releaseJumping) {
        const float amount = data ? data->releaseJumpAmount : 1.0f;
        TryMoveTo(node()->position() + lastReleasedJumpDir * dt * amount);
    } else if (isRunning) {
        Displace(kRunFactor, dt, move, brain->GetMoveSpeed());
    }
    // Reached after a refused step or with no movement at all, but not for a dead hero.
    if (PlayerHealthCanvas* bar = PlayerHealthCanvas::Existing()) bar->UpdateHealthBarPosition();
}

// Moves on x and z only and puts y back to defaultHeight. From x = 2 with move.x 1, factor 1, dt
// 0.02 and speed 5 the candidate is x = 2.1.
void PlayerAnimController::Displace(float factor, float dt, Vec3 move, float speed) {
    const Vec3 p = node()->position();
    TryMoveTo(Vec3(p.x + move.x * factor * dt * speed, defaultHeight,
                   p.z + move.z * factor * dt * speed));
}

// A step is taken whole or not at all: there is no sliding along an obstacle, and on refusal the
// node stays put. Both casts point straight down from above the candidate, so they test the
// destination and not the path to it. `tempRootPosition` records the candidate even when it is
// refused.
bool PlayerAnimController::TryMoveTo(Vec3 candidate) {
    tempRootPosition = candidate;
    LayersMaskHandler* layers = LayersMaskHandler::Instance();
    const PhysicsWorld& physics = PhysicsOf(engine());
    RaycastHit hit;
    // Blockers and pickable objects anywhere in the column refuse the step.
    if (physics.SphereCast(candidate + Vec3(0, kColumnHeight, 0), kColumnRadius, Vec3(0, -1, 0),
                           hit, kUnlimited, layers->NonWalkableMask))
        return false;
    // No ground below (a hole, the edge of the world) refuses it too.
    if (!physics.Raycast(candidate + Vec3(0, kGroundRayHeight, 0), Vec3(0, -1, 0), hit, kUnlimited,
                         layers->groundLayer))
        return false;
    // The height is the candidate's own; the ground hit only proves that there is ground and does
    // not set y.
    node()->SetPosition(candidate);
    return true;
}

}  // namespace gf
