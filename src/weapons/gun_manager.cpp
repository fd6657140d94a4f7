/*
 * Times the hero's shots and decides which gun takes each one. UpdateGunManager wires the model's
 * guns to its aim nodes, and a weapon switch reported by the brain on the same node starts or
 * stops ShootingLoop. The loop reads the arms' hasTarget flags and calls Shoot on one gun. It
 * reads the handles afresh for each shot, so the guns can be replaced while it runs.
 */
#include "weapons/gun_manager.h"

#include "framework/transform_deep_child_extension.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/character_setup.h"
#include "player/player_brain.h"
#include "weapons/gun.h"
#include "weapons/gun_recoil.h"
#include "weapons/ik_gun_holder.h"

namespace gf {

void GunManager::Describe(TypeBuilder<GunManager>& t) {
    t.State("shootWithLeftGun", &GunManager::shootWithLeftGun)
        .State("currentLeftGun", &GunManager::currentLeftGun)
        .State("currentRightGun", &GunManager::currentRightGun)
        .Op("ChangeBulletColors", &GunManager::ChangeBulletColors);
}
GF_REGISTER(GunManager)

void GunManager::UpdateGunManager(Node* character, Gun* leftGun, Gun* rightGun) {
    if (!character) return;
    Node* left = FindDeepChild(character, CharacterSetup::kLeftAimRotator);
    Node* right = FindDeepChild(character, CharacterSetup::kRightAimRotator);
    leftGunHolder = left ? left->GetComponent<IkGunHolder>() : nullptr;
    rightGunHolder = right ? right->GetComponent<IkGunHolder>() : nullptr;
    currentLeftGun = leftGun;
    currentRightGun = rightGun;
    if (leftGun) {
        leftGun->holder = leftGunHolder;
        leftGun->gunRecoil = left ? left->GetComponent<GunRecoil>() : nullptr;
    }
    if (rightGun) {
        rightGun->holder = rightGunHolder;
        rightGun->gunRecoil = right ? right->GetComponent<GunRecoil>() : nullptr;
    }
}

void GunManager::OnFirstEnabled() {
    if (PlayerBrain* brain = node()->GetComponent<PlayerBrain>())
        brain->OnWeaponTypeSwitched.AddListener(this, [this](WeaponType w) { ChangeBehaviour(w); });
}

void GunManager::ChangeBehaviour(WeaponType type) {
    // Stopping first matters even when the type stays ranged: a second loop beside the old one
    // would double the rate of fire.
    StopAllRoutines();
    if (type == WeaponType::DoubleRanged) StartRoutine(ShootingLoop());
}

Routine GunManager::ShootingLoop() {
    while (enabled()) {
        PlayerBrain* brain = node()->GetComponent<PlayerBrain>();
        if (!brain) co_return;
        // The wait comes first, so the first shot falls one full interval after the switch.
        co_await WaitSeconds{brain->GetShootingInterval()};
        // The brain or the fire rate may change during the wait, so both are fetched again and the
        // recoil gets the current interval.
        brain = node()->GetComponent<PlayerBrain>();
        if (!brain) co_return;
        const float interval = brain->GetShootingInterval();
        IkGunHolder* left = leftGunHolder.get();
        IkGunHolder* right = rightGunHolder.get();
        const bool leftOn = left && left->hasTarget;
        const bool rightOn = right && right->hasTarget;
        Gun* shooter = nullptr;
        if (leftOn && rightOn) {
            // With the flag at false the right gun is chosen and the flag becomes true, so the
            // left one follows. Shots with a single arm on target leave the flag alone.
            shooter = shootWithLeftGun ? currentLeftGun.get() : currentRightGun.get();
            shootWithLeftGun = !shootWithLeftGun;
        } else if (leftOn) {
            shooter = currentLeftGun.get();
        } else if (rightOn) {
            shooter = currentRightGun.get();
        }
        if (shooter) shooter->Shoot(interval);
    }
}

void GunManager::ChangeBulletColors(bool boosted) {
    for (Gun* gun : {currentLeftGun.get(), currentRightGun.get()}) {
        if (!gun) continue;
        if (boosted)
            gun->ChangeToRedBullets();
        else
            gun->ChangeToNormalColorBullets();
    }
}

}  // namespace gf
