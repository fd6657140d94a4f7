// One playable character's stats: authored identity, price and base values, plus the run-time
// values that the level's upgrades change (reset at every level start by the hero's brain).
// A data asset under content/data/PlayerData/, shared for the life of the app.
#pragma once

#include "framework/upgrade_id.h"
#include "framework/weapon_type.h"
#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

class PlayerData final : public Asset {
    GF_TYPE(PlayerData)

public:
    static void Describe(TypeBuilder<PlayerData>& t);

    /// Index among the hero's character models and the shop's previews; shop item id.
    int uniqueID = 0;
    /// Shop price in ingots.
    int price = 0;
    /// Base and maximum health; health upgrades never raise the cap.
    float defaultMaxHealth = 100.0f;
    /// How fast the hero turns toward its targets (fraction per second).
    float rotationSpeed = 10.0f;
    /// Speed factor of the release jump.
    float releaseJumpAmount = 10.0f;
    /// Speed factor of the push while stunned.
    float stunThrowAmount = 1.0f;
    /// Target search radius with the guns, world units.
    float defaultShootRange = 8.0f;
    /// Target search radius with the mace, world units.
    float defaultMeleeRange = 2.0f;
    /// Base seconds between two shots.
    float shootInterval = 0.5f;
    /// Base damage of one hit.
    float defaultDamageValue = 10.0f;
    WeaponID weaponID = WeaponID::Pistol01;

    WeaponType CurrentWeaponType() const { return currentWeaponType_; }
    float GetDefaultMoveSpeed() const { return defaultMoveSpeed_; }
    /// Undoes every upgrade of the level.
    void ResetUpgrades();
    /// Seconds between shots after upgrades.
    float GetAttackSpeed() const { return currentAttackSpeed_; }
    /// Damage of one hit after upgrades.
    float GetDamageValue() const { return currentDamage_; }
    /// Applies one stat upgrade; ids that are not stat upgrades change nothing here.
    void ApplyUpgrade(UpgradeID id);
    void SetToDefaultWeaponType() { currentWeaponType_ = defaultWeaponType_; }
    void ChangeWeaponType(WeaponType newType) { currentWeaponType_ = newType; }
    WeaponType DefaultWeaponType() const { return defaultWeaponType_; }

    /// Each attack-speed upgrade divides the interval by this; each damage upgrade multiplies.
    static constexpr float kUpgradeStep = 1.2f;
    /// The remaining-health factor of a health upgrade.
    static constexpr float kHealthUpgradeMult = 1.1f;

private:
    float defaultMoveSpeed_ = 100.0f;
    WeaponType defaultWeaponType_ = WeaponType::DoubleRanged;
    WeaponType currentWeaponType_ = WeaponType::DoubleRanged;
    float currentDamage_ = 10.0f;
    float currentAttackSpeed_ = 0.5f;
};

}  // namespace gf
