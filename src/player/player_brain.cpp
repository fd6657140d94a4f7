/*
 * Keeps the hero's health, weapon type, booster factors and state flags, and tells the animation
 * driver, guns, effects and round logic of changes through events and cues. Begin fills in the
 * component handles and starting health one frame after enabling, so the methods here check for a
 * missing character before using its stats. Casts, stuns and release jumps share one suspension
 * flag, castingSpecial, which DisableAutoFunctions sets and EnableAutoFunctions clears. Death,
 * revival and a stun can each cut a release jump short, and all three go through
 * EndPendingReleaseJump. Timed effects run as routines that put their factor back to 1.
 */
#include "player/player_brain.h"

#include <algorithm>
#include <utility>

#include "allies/player_team_target_finder.h"
#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_anim_controller.h"
#include "player/player_controller.h"
#include "player/player_data.h"
#include "player/player_health_canvas.h"
#include "progression/upgrade_handler.h"
#include "weapons/env_interactable_base.h"
#include "weapons/gun_manager.h"

namespace gf {

void PlayerBrain::Describe(TypeBuilder<PlayerBrain>& t) {
    t.State("trappedInCircleArea", &PlayerBrain::trappedInCircleArea)
        .State("enemyDetected", &PlayerBrain::enemyDetected)
        .State("shieldIsActive", &PlayerBrain::shieldIsActive)
        .State("isDead", &PlayerBrain::isDead)
        .State("isStunned", &PlayerBrain::isStunned)
        .State("castingSpecial", &PlayerBrain::castingSpecial)
        .State("releaseJumping", &PlayerBrain::releaseJumping)
        .State("currentHealth", &PlayerBrain::currentHealth)
        .State("boosterMult", &PlayerBrain::boosterMult)
        .State("damageMult", &PlayerBrain::damageMult)
        .State("moveSpeedMult", &PlayerBrain::moveSpeedMult)
        .Field("WolfPoint", &PlayerBrain::WolfPoint)
        .Field("GhostPoint", &PlayerBrain::GhostPoint)
        .Signal("OnWeaponTypeSwitched", &PlayerBrain::OnWeaponTypeSwitched)
        .Signal("onAutoFunctionsDisabled", &PlayerBrain::onAutoFunctionsDisabled)
        .Signal("onAutoFunctionsEnabled", &PlayerBrain::onAutoFunctionsEnabled)
        .Signal("onShieldActivatedEvent", &PlayerBrain::onShieldActivatedEvent)
        .Signal("onTrappedInAreaEvent", &PlayerBrain::onTrappedInAreaEvent)
        .Signal("onStunnedStateChange", &PlayerBrain::onStunnedStateChange)
        .Op("TakeDamage", &PlayerBrain::TakeDamage)
        .Op("Revive", &PlayerBrain::Revive)
        .Op("UpgradeRemainingHealth", &PlayerBrain::UpgradeRemainingHealth)
        .Op("IsBelowHalfHealth", &PlayerBrain::IsBelowHalfHealth)
        .Op("ExitHoldingState", &PlayerBrain::ExitHoldingState)
        .Op("EnableAutoFunctions", &PlayerBrain::EnableAutoFunctions)
        .Op("PerformReleaseJump", &PlayerBrain::PerformReleaseJump)
        .Op("ReleaseJumpEnded", &PlayerBrain::ReleaseJumpEnded)
        .Op("DisableAutoFunctions", &PlayerBrain::DisableAutoFunctions)
        .Op("AccelerateAfterSlam", &PlayerBrain::AccelerateAfterSlam)
        .Op("GetMoveSpeed", &PlayerBrain::GetMoveSpeed)
        .Op("GetDamage", &PlayerBrain::GetDamage)
        .Op("GetShootingInterval", &PlayerBrain::GetShootingInterval)
        .Op("ActivateBooster", &PlayerBrain::ActivateBooster)
        .Op("StunPlayer", &PlayerBrain::StunPlayer)
        .Op("ChangeShieldState", &PlayerBrain::ChangeShieldState)
        .Op("ChangeTrappedState", &PlayerBrain::ChangeTrappedState);
}
GF_REGISTER(PlayerBrain)

void PlayerBrain::OnFirstEnabled() {
    // A stat card works on the stats the hero has now, so a second pick compounds on the first.
    if (UpgradeHandler* upgrades = UpgradeHandler::Existing())
        upgrades->onStatUpgradeTaken.AddListener(this, [this](UpgradeID id) {
            // The pointer is read when a card is picked, not when the listener is added, because
            // the character's data may arrive after this subscription.
            if (playerData) playerData->ApplyUpgrade(id);
        });
    StartRoutine(Begin());
}

Routine PlayerBrain::Begin() {
    // One frame lets the active character's setup hand its data over first.
    co_await NextFrame{};
    boosterMult = 1;
    damageMult = 1;
    moveSpeedMult = 1.0f;
    MovementController = node()->GetComponent<PlayerController>();
    AnimController = node()->GetComponentInChildren<PlayerAnimController>();
    if (!playerData) co_return;  // a hero without a character: nothing to run on
    // The reset comes before defaultMaxHealth is read, so the starting health is taken from the
    // stats as the reset leaves them.
    playerData->ResetUpgrades();
    currentHealth = playerData->defaultMaxHealth;
    playerData->SetToDefaultWeaponType();
    // Listeners get the type read back from the data, so their first state matches the weapon
    // actually in hand.
    OnWeaponTypeSwitched.Raise(playerData->CurrentWeaponType());
}

void PlayerBrain::TakeDamage(float damage, Vec3 dir) {
    // Only a revive brings a dead hero back; the round reopening alone must not let enemies
    // keep hitting the body.
    if (isDead) return;
    // Health stops at 0: a hit of 25 on 10 points gives max(0, -15) = 0, which the next line
    // treats as death.
    currentHealth = std::max(0.0f, currentHealth - damage);
    // Death is handled before the sound, blood and bar update, so a killing blow still shows all
    // three and the bar ends at 0.
    if (currentHealth <= 0.0f) Die();
    cues::OneShotSound().Raise("PlayerHit");
    cues::PlayerBloodDrop().Raise(GetPlayerPosition() + Vec3(0.0f, 1.0f, 0.0f), dir);
    UpdateHealthBar();
}

void PlayerBrain::UpdateHealthBar() {
    PlayerHealthCanvas* bar = PlayerHealthCanvas::Existing();
    if (bar && playerData) bar->ChangeHealth(playerData->defaultMaxHealth, currentHealth);
}

void PlayerBrain::Die() {
    if (isDead) return;
    // Set before the animation and the round's end are triggered, so code they run already sees a
    // dead hero and further hits are turned away.
    isDead = true;
    // Automatic actions stay suspended while dead; the revive gives them back.
    if (EndPendingReleaseJump()) jumpCutByDeath_ = true;
    if (PlayerAnimController* anim = AnimController.get()) anim->PlayDeathAnim();
    if (GameEvents* events = GameEvents::Existing()) events->EndRound(false);
}

void PlayerBrain::Revive() {
    // Cleared before the events below, so their listeners already see a living hero. The health
    // refill comes after PlayerRevived, so a listener of that event still reads the old value.
    isDead = false;
    EndPendingReleaseJump();
    // The exchange reads and clears the mark in one step, so one cut jump gives the automatic
    // actions back once. If death did not interrupt a jump, the suspension is left as it is.
    if (std::exchange(jumpCutByDeath_, false)) EnableAutoFunctions();
    if (PlayerAnimController* anim = AnimController.get()) anim->PlayRevive();
    if (GameEvents* events = GameEvents::Existing()) events->PlayerRevived();
    if (playerData) currentHealth = playerData->defaultMaxHealth;
    UpdateHealthBar();
}

void PlayerBrain::UpgradeRemainingHealth(float mult) {
    if (!playerData) return;
    const float max = playerData->defaultMaxHealth;
    // With a maximum of 100 and a mult of 1.2, 40 points become 48 + 15 = 63, while 90 would reach
    // 123 and is capped at 100.
    currentHealth = std::min(max, currentHealth * mult + kHealthUpgradeBonus * max);
    UpdateHealthBar();
}

bool PlayerBrain::IsBelowHalfHealth() const {
    // The comparison is strict: 50 of 100 is not below half. Without character data the answer is
    // false.
    return playerData && currentHealth < 0.5f * playerData->defaultMaxHealth;
}

WeaponType PlayerBrain::GetCurrentWeaponType() const {
    return playerData ? playerData->CurrentWeaponType() : WeaponType::DoubleRanged;
}

void PlayerBrain::EnterHoldingState(EnvInteractableBase* obj) {
    if (!playerData || !obj) return;
    playerData->ChangeWeaponType(WeaponType::Interactable);
    OnWeaponTypeSwitched.Raise(WeaponType::Interactable);
    if (PlayerAnimController* anim = AnimController.get()) anim->lastInteractableObject = obj;
    cues::OneShotSound().Raise("Pickup");
    obj->OnPickedUp();
    if (Node* hold = HoldingPoint.get()) {
        obj->node()->SetParent(hold, false);
        // The local pose is cleared after the parent changes, so it is relative to the holding
        // point; this quaternion is the identity, w first.
        obj->node()->SetLocalPosition(Vec3(0.0f));
        obj->node()->SetLocalRotation(Quat(1, 0, 0, 0));
    }
}

// Only the weapon type goes back. The object is not detached here, and the driver's
// lastInteractableObject stays set.
void PlayerBrain::ExitHoldingState() {
    if (!playerData) return;
    playerData->SetToDefaultWeaponType();
    OnWeaponTypeSwitched.Raise(playerData->CurrentWeaponType());
}

void PlayerBrain::DisableAutoFunctions() {
    // This is a flag, not a counter: one EnableAutoFunctions ends the suspension however many
    // times it was requested. It changes before the event, so listeners read the new state.
    castingSpecial = true;
    onAutoFunctionsDisabled.Raise();
}

void PlayerBrain::EnableAutoFunctions() {
    castingSpecial = false;
    // Whatever ends a suspension also ends the spin, so the whirlwind needs no separate call to
    // stop it.
    if (PlayerController* controller = MovementController.get()) controller->spinning = false;
    onAutoFunctionsEnabled.Raise();
}

void PlayerBrain::CastPowerUp(PowerUpType::PowerUp powerUp, std::function<void()> specialAction) {
    // Values past Ghost leave before the suspension starts; otherwise castingSpecial would be set
    // with no action to end it.
    if (static_cast<int>(powerUp) > static_cast<int>(PowerUpType::PowerUp::Ghost)) return;
    DisableAutoFunctions();
    PlayerAnimController* anim = AnimController.get();
    switch (powerUp) {
        case PowerUpType::PowerUp::Slam:
            if (anim) anim->PlayTumble(std::move(specialAction));
            break;
        case PowerUpType::PowerUp::WhirlWind:
            // The whirlwind re-enables the automatic actions itself when it ends.
            if (PlayerController* controller = MovementController.get())
                controller->spinning = true;
            // This action runs at once, whereas the other power-ups hand theirs to an animation
            // that runs it at a clip event.
            if (specialAction) specialAction();
            break;
        default:
            if (anim) anim->PlayCast(std::move(specialAction));
            break;
    }
}

void PlayerBrain::PerformReleaseJump() {
    if (castingSpecial || isDead || isStunned) return;
    PlayerController* controller = MovementController.get();
    if (!controller) return;
    const Vec3 dir = controller->moveDirection;
    // Exactly 0.85 does not jump: a direction of (0.6, 0, 0.6) has length about 0.849 and is
    // refused, (0.7, 0, 0.6) has about 0.922 and passes. Written as a negated test, it also
    // refuses NaN.
    if (!(glm::length(dir) > kReleaseJumpDeflection)) return;
    // This sets castingSpecial, so the check at the top refuses a second jump while this one runs.
    DisableAutoFunctions();
    releaseJumping = true;
    if (PlayerAnimController* anim = AnimController.get()) anim->PlayReleaseJump(dir);
    SlowPowerUpStrip(true);
}

void PlayerBrain::ReleaseJumpEnded() {
    releaseJumping = false;
    SlowPowerUpStrip(false);
    EnableAutoFunctions();
}

void PlayerBrain::SlowPowerUpStrip(bool slow) {
    // A scene without a strip (a test arena, the shop) has no placement to tell.
    cues::PowerUpStripSlowed().Raise(slow);
}

// Clears the jump on both the brain and the driver but leaves the automatic actions suspended.
// Each caller decides about those: Die notes that they are owed, and StunPlayer suspends them
// again for its own duration.
bool PlayerBrain::EndPendingReleaseJump() {
    if (!releaseJumping) return false;
    releaseJumping = false;
    if (PlayerAnimController* anim = AnimController.get()) anim->releaseJumping = false;
    // The jump's end event will not come: the strip must not stay nearly stopped.
    SlowPowerUpStrip(false);
    return true;
}

void PlayerBrain::AccelerateAfterSlam() {
    StartRoutine(AccelerateRoutine());
}

Routine PlayerBrain::AccelerateRoutine() {
    // Overlapping slams are not cancelled: the first to finish resets the factor.
    cues::HeroAccelerating().Raise(*node(), true);
    moveSpeedMult = kSlamSpeedFactor;
    // Each slam runs its own routine. A second slam 0.6 s after the first is back at factor 1
    // after 0.4 s, when the first one ends.
    co_await WaitSeconds{kSlamAccelerationSeconds};
    cues::HeroAccelerating().Raise(*node(), false);
    moveSpeedMult = 1.0f;
}

float PlayerBrain::GetMoveSpeed() const {
    if (!playerData) return 0.0f;
    PlayerTeamTargetFinder* finder = PlayerTeamTargetFinder::Existing();
    // Without a target finder no enemy counts as near, so the faster factor applies. A base speed
    // of 6 just after a slam then gives 6 × 1.5 × 1.3 = 11.7.
    const bool near = finder && finder->EnemiesAreNearby(false);
    const float factor = near ? 1.0f : kNoEnemyNearSpeedFactor;
    return playerData->GetDefaultMoveSpeed() * moveSpeedMult * factor;
}

float PlayerBrain::GetDamage() const {
    return playerData ? playerData->GetDamageValue() * static_cast<float>(damageMult) : 0.0f;
}

float PlayerBrain::GetShootingInterval() const {
    // The booster divides the time between shots: 1.0 s becomes 0.2 s at factor 5. Zero here means
    // there is no character, not an endless rate of fire.
    return playerData ? playerData->GetAttackSpeed() / static_cast<float>(boosterMult) : 0.0f;
}

void PlayerBrain::ActivateBooster(BoosterType type) {
    switch (type) {
        case BoosterType::Health:
            cues::HeroHealed().Raise(*node());
            if (playerData) currentHealth = playerData->defaultMaxHealth;
            UpdateHealthBar();
            break;
        case BoosterType::Damage:
            // A second booster of a kind restarts its full time; the stopped one's end never runs.
            if (damageBoostRoutine) StopRoutine(damageBoostRoutine);
            // The id is kept so that a later pick can stop this run. A restart raises the boosted
            // cue with true again and no false in between, so its listeners must accept repeats.
            damageBoostRoutine = StartRoutine(DamageBoost());
            break;
        case BoosterType::AttackSpeed:
            if (attackSpeedBoostRoutine) StopRoutine(attackSpeedBoostRoutine);
            attackSpeedBoostRoutine = StartRoutine(AttackSpeedBoost());
            break;
    }
}

Routine PlayerBrain::DamageBoost() {
    damageMult = kBoosterFactor;
    cues::HeroDamageBoosted().Raise(*node(), true);
    if (GunManager* guns = GunManager::Existing()) guns->ChangeBulletColors(true);
    co_await WaitSeconds{kBoosterSeconds};
    // Looked up again after the wait, since the manager found five seconds earlier may be gone by
    // now.
    if (GunManager* guns = GunManager::Existing()) guns->ChangeBulletColors(false);
    cues::HeroDamageBoosted().Raise(*node(), false);
    damageMult = 1;
    // Clearing the id marks the run as finished, so the next booster does not try to stop a
    // routine that has already ended.
    damageBoostRoutine = {};
}

Routine PlayerBrain::AttackSpeedBoost() {
    cues::HeroAttackSpeedBoosted().Raise(*node(), true);
    boosterMult = kBoosterFactor;
    co_await WaitSeconds{kBoosterSeconds};
    cues::HeroAttackSpeedBoosted().Raise(*node(), false);
    boosterMult = 1;
    attackSpeedBoostRoutine = {};
}

void PlayerBrain::StunPlayer(Vec3 hitPosition) {
    // One stun at a time: a second grab neither extends the first nor starts another timer that
    // could end a later stun early.
    if (isStunned) return;
    isStunned = true;
    // The grab cuts the jump short: its end event never comes, and the stun's own end gives
    // the automatic actions back.
    EndPendingReleaseJump();
    onStunnedStateChange.Raise(true);
    // The throw runs along the ground: a grabber standing higher or lower than the hero (a
    // walking mesh a little above the floor, a slope) must not drive him into or off it.
    Vec3 away = GetPlayerPosition() - hitPosition;
    // An offset of (3, 0.5, 4) becomes (3, 0, 4). It is not normalised, so its length is still the
    // horizontal distance.
    away.y = 0.0f;
    if (PlayerAnimController* anim = AnimController.get())
        anim->RestrictStunnedAnimation(true, away);
    cues::HeroStunned().Raise(*node(), true);
    DisableAutoFunctions();
    CallLater(kStunSeconds, [this] { ExitStunned(); });
}

void PlayerBrain::ExitStunned() {
    // Cleared before the event and before the automatic actions return, so listeners to either see
    // a hero who is free again.
    isStunned = false;
    onStunnedStateChange.Raise(false);
    if (PlayerAnimController* anim = AnimController.get())
        anim->RestrictStunnedAnimation(false, Vec3(0.0f));
    cues::HeroStunned().Raise(*node(), false);
    EnableAutoFunctions();
}

void PlayerBrain::ChangeShieldState(bool activeShield) {
    // The flag changes before the event, the reverse of ChangeTrappedState, so a listener asking
    // IsShieldActive gets the new value.
    shieldIsActive = activeShield;
    onShieldActivatedEvent.Raise(activeShield);
}

void PlayerBrain::ChangeTrappedState(bool trapped) {
    onTrappedInAreaEvent.Raise(trapped);
    trappedInCircleArea = trapped;
}

Node* PlayerBrain::GetPlayerTransform() const {
    PlayerController* controller = MovementController.get();
    // The handle is empty until Begin has run, so earlier callers find the controller directly.
    // The root node is the last resort, which keeps the result from being null.
    if (!controller) controller = node()->GetComponent<PlayerController>();
    Node* child = controller ? controller->playerChild.get() : nullptr;
    return child ? child : node();
}

bool PlayerBrain::IsHeroBody(const Node& body) const {
    // The test is whether the node carries an animation driver, not whether it is the active
    // model.
    return body.GetComponent<PlayerAnimController>() != nullptr;
}

Vec3 PlayerBrain::GetPlayerPosition(float forwardOffset) const {
    Node* body = GetPlayerTransform();
    // From (5, 0, 3) facing (0, 0, 1), an offset of 2 gives (5, 0, 5); a negative offset gives a
    // point behind the hero.
    return body->position() + forwardOffset * body->forward();
}

Vec3 PlayerBrain::GetPlayerForward() const {
    return GetPlayerTransform()->forward();
}

Vec3 PlayerBrain::GetCastPoint() const {
    // An unset point falls back to the model's own position, as it does for the two ally points
    // below.
    return CastPoint ? CastPoint->position() : GetPlayerPosition();
}
Vec3 PlayerBrain::GetWolfPoint() const {
    return WolfPoint ? WolfPoint->position() : GetPlayerPosition();
}
Vec3 PlayerBrain::GetGhostPoint() const {
    return GhostPoint ? GhostPoint->position() : GetPlayerPosition();
}

void PlayerBrain::OnInstanceCreated() {
    // Registering at creation lets code that knows only the HeroView interface reach the hero
    // before his first enable.
    HeroView::Register(this, this);
    // Every enemy of a level joins these when it enters the fight: room for a full crowd now.
    onShieldActivatedEvent.Reserve(GameEvents::kEnemyListeners);
    onTrappedInAreaEvent.Reserve(GameEvents::kEnemyListeners);
}

}  // namespace gf
