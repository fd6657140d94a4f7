// The animation driver on each character model: feeds the model's Animator (blend values,
// triggers, the mace swing and stun flags), receives the clips' events (a power-up leaving the
// hand, the mace hit window, a throw's release, the end of the release jump), switches the arm
// IK, and hosts the hero's movement step, run in place of root motion: the model moves only
// onto ground with no blocker or pickable object in its column.
#pragma once

#include <functional>

#include "framework/weapon_type.h"
#include "platform/animation/animator_motion.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class Animator;
class AnimController;
class ArmIK;
class PlayerBrain;
class PlayerController;
class EnvInteractableBase;

class PlayerAnimController final : public Component, public AnimatorMotion {
    GF_TYPE(PlayerAnimController)

public:
    static void Describe(TypeBuilder<PlayerAnimController>& t);

    /// Controller sets of ranged and mace characters.
    const AnimController* RangedController = nullptr;
    const AnimController* MeleeController = nullptr;

    Handle<Animator> anim;
    Handle<ArmIK> leftArmIK, rightArmIK;
    /// The object held (set by PlayerBrain::EnterHoldingState).
    Handle<EnvInteractableBase> lastInteractableObject;
    bool isRunning = false;
    bool holdingObject = false;
    /// The mace's hit window is open.
    bool hittingWithMace = false;
    /// The tumble state plays: the movement step follows the joystick at kTumbleSpeed.
    bool tumbling = false;
    bool spinMotion = false;
    bool releaseJumping = false;
    bool isStunned = false;
    /// The model's world y when the driver was created.
    float defaultHeight = 0.0f;
    Vec3 tempRootPosition{0.0f};
    Vec3 lastReleasedJumpDir{0.0f};
    Vec3 lastStunnedFromDirection{0.0f};
    /// The power-up effect to run at the next cast or tumble event.
    std::function<void()> lastCastAction;

    void SwitchAnimators(WeaponType type);
    void ChangeRunningState(bool run);
    void UpdateMovementParameters(float dirX, float dirY, bool spinning);
    void PlayReleaseJump(Vec3 dir);
    void PlayTumble(std::function<void()> action);
    void PlayCast(std::function<void()> action);
    void PlayDeathAnim();
    void PlayRevive();
    void RestrictStunnedAnimation(bool stun, Vec3 stunDir);
    void SetMeleeAttackState(bool on);

    // Clip events.
    void OnCastAnimEvent();
    void OnTumbleAnimEvent();
    void OnReleaseJumpEndedAnimEvent();
    void OnThrowAnimEvent();
    void MaceAnimHitControl(int canHit);

    /// The movement step, once per animation frame.
    void OnAnimatorMotion(Animator& animator) override;
    /// Moves the model to `candidate` if its column holds no blocker and ground lies below.
    bool TryMoveTo(Vec3 candidate);

    void OnCreated() override;
    void OnFirstEnabled() override;

    static constexpr float kSpinFactor = 0.08f;
    static constexpr float kRunFactor = 0.05f;
    static constexpr float kTumbleSpeed = 20.0f;
    static constexpr float kColumnRadius = 0.25f;
    static constexpr float kColumnHeight = 20.0f;
    static constexpr float kGroundRayHeight = 3.0f;
    static constexpr float kDeathHeight = -1.62f;
    static constexpr float kDeathSinkSeconds = 1.0f;
    static constexpr float kReviveSeconds = 0.1f;

private:
    void Displace(float factor, float dt, Vec3 moveDirection, float speed);
    void SetArmIK(bool on);
    void SetHolding(bool holding);
    PlayerBrain* Brain() const;
    PlayerController* Controller() const;
};

}  // namespace gf
