// The hero's central state: health, death and revival, the weapon type in hand, the flags other
// components read every frame, the timed boosters and the suspension of automatic actions
// (shooting, casting). It flips flags and raises events; movement, animation and guns react.
//
// The hero's "position" and "forward" everywhere mean those of the active character model
// (PlayerController::playerChild), not of the root node this component sits on.
#pragma once

#include <functional>
#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

#include "framework/booster_type.h"
#include "framework/hero_view.h"
#include "framework/power_up_type.h"
#include "framework/weapon_type.h"

namespace gf {

template <class T>
class TypeBuilder;
class PlayerData;
class PlayerController;
class PlayerAnimController;
class EnvInteractableBase;
class PlayerVfxManager;

class PlayerBrain final : public Singleton<PlayerBrain>, public HeroView {
    GF_TYPE(PlayerBrain)

public:
    static void Describe(TypeBuilder<PlayerBrain>& t);
    /// The scene's hero as himself; HeroView::Existing answers with his view.
    using Singleton<PlayerBrain>::Existing;

    bool trappedInCircleArea = false;
    /// Written every frame by the target finder: it has at least one target.
    bool enemyDetected = false;
    bool shieldIsActive = false;
    bool isDead = false;
    bool isStunned = false;
    /// Automatic actions are suspended (a cast, a stun or a release jump is in progress).
    bool castingSpecial = false;
    bool releaseJumping = false;
    /// Health points left; may go below 0, never above PlayerData::defaultMaxHealth.
    float currentHealth = 0.0f;
    /// Fire-rate divisor: 1, or kBoosterFactor while the attack-speed booster runs.
    int boosterMult = 1;
    /// Damage factor: 1, or kBoosterFactor while the damage booster runs.
    int damageMult = 1;
    /// Speed factor: 1, or kSlamSpeedFactor for kSlamAccelerationSeconds after a slam.
    float moveSpeedMult = 1.0f;

    /// The active character's stats; handed over by its CharacterData before first use.
    PlayerData* playerData = nullptr;
    Handle<PlayerController> MovementController;
    /// The active model's animation driver.
    Handle<PlayerAnimController> AnimController;
    /// The hero's own effects, on this node; they enter themselves here when they start.
    Handle<PlayerVfxManager> playerVfxManager;
    Handle<Node> CastPoint;
    Handle<Node> WispPoint;
    Handle<Node> HoldingPoint;
    /// Where the allies are placed; set per scene.
    Handle<Node> WolfPoint;
    Handle<Node> GhostPoint;

    Event<WeaponType> OnWeaponTypeSwitched;
    Event<> onAutoFunctionsDisabled;
    Event<> onAutoFunctionsEnabled;
    Event<bool> onShieldActivatedEvent;
    Event<bool> onTrappedInAreaEvent;
    Event<bool> onStunnedStateChange;

    /// `dir` points from the hero toward the attacker. Health may go negative; death runs once.
    void TakeDamage(float damage, Vec3 dir) override;
    void Revive();
    /// Remaining health × mult plus 15% of the base maximum, capped at the base maximum.
    void UpgradeRemainingHealth(float mult);
    bool IsBelowHalfHealth() const;
    WeaponType GetCurrentWeaponType() const;
    /// Takes `obj` in hand at the holding point; aiming and shooting stop.
    void EnterHoldingState(EnvInteractableBase* obj);
    /// Restores the character's own weapon type after a throw.
    void ExitHoldingState();

    /// Suspends automatic actions and hands the power-up's action to the cast (or tumble, for
    /// the slam) animation, whose event runs it. None is ignored.
    void CastPowerUp(PowerUpType::PowerUp powerUp, std::function<void()> specialAction);
    /// A dash along the joystick when the finger leaves at more than kReleaseJumpDeflection.
    void PerformReleaseJump();
    void ReleaseJumpEnded();

    void DisableAutoFunctions();
    void EnableAutoFunctions();

    void AccelerateAfterSlam();
    /// Base speed × slam factor × 1.3 when no enemy is near.
    float GetMoveSpeed() const;
    float GetDamage() const;
    /// Seconds between two shots.
    float GetShootingInterval() const;
    void ActivateBooster(BoosterType type);

    void StunPlayer(Vec3 hitPosition) override;
    void ChangeShieldState(bool activeShield);
    /// Raises the event before the flag changes: listeners still see the old value.
    void ChangeTrappedState(bool trapped);

    /// The active model's position plus `forwardOffset` along its forward.
    Vec3 GetPlayerPosition(float forwardOffset = 0.0f) const override;
    Vec3 GetPlayerForward() const;
    Node* GetPlayerTransform() const override;
    bool IsHeroBody(const Node& body) const override;

    bool IsTrappedInCircleArea() const override { return trappedInCircleArea; }
    bool IsShieldActive() const override { return shieldIsActive; }
    bool IsStunned() const override { return isStunned; }
    bool IsCastingSpecial() const override { return castingSpecial; }
    Event<bool>& OnShieldActivated() override { return onShieldActivatedEvent; }
    Event<bool>& OnTrappedInArea() override { return onTrappedInAreaEvent; }
    Vec3 GetCastPoint() const;
    Vec3 GetWolfPoint() const;
    Vec3 GetGhostPoint() const;
    Node* GetWispPoint() const { return WispPoint.get(); }

    void OnFirstEnabled() override;

    static constexpr int kBoosterFactor = 5;
    static constexpr float kBoosterSeconds = 5.0f;
    static constexpr float kSlamSpeedFactor = 1.5f;
    static constexpr float kSlamAccelerationSeconds = 1.0f;
    static constexpr float kNoEnemyNearSpeedFactor = 1.3f;
    static constexpr float kStunSeconds = 1.25f;
    static constexpr float kHealthUpgradeBonus = 0.15f;
    static constexpr float kReleaseJumpDeflection = 0.85f;

protected:
    void OnInstanceCreated() override;
    bool IsLeaving() const override { return isDestroyed(); }

private:
    Routine Begin();
    Routine AccelerateRoutine();
    Routine DamageBoost();
    Routine AttackSpeedBoost();
    void Die();
    void UpdateHealthBar();
    void ExitStunned();
    /// A jump cut short (death, revival, a grab) must not leave the hero deaf to input; true
    /// when one was pending.
    bool EndPendingReleaseJump();
    /// Nearly stops the power-up strip while jumping (true) and lets it run again (false).
    void SlowPowerUpStrip(bool slow);

    bool jumpCutByDeath_ = false;
    RoutineId damageBoostRoutine{};
    RoutineId attackSpeedBoostRoutine{};
};

}  // namespace gf
