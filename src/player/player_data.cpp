/*
 * Describes a character's stats and applies the level's upgrades to them. Authored defaults stay
 * untouched, while ApplyUpgrade changes separate current values that ResetUpgrades copies back
 * from the defaults. Health is the exception: it is passed on to PlayerBrain.
 */
#include "player/player_data.h"

#include "platform/reflect/type_builder.h"
#include "player/player_brain.h"

namespace gf {

void PlayerData::Describe(TypeBuilder<PlayerData>& t) {
    t.Field("uniqueID", &PlayerData::uniqueID)
        .Field("price", &PlayerData::price, {0, 1e9})
        .Field("defaultMaxHealth", &PlayerData::defaultMaxHealth, {1, 1e6})
        .Field("defaultMoveSpeed", &PlayerData::defaultMoveSpeed_, {0, 1000})
        .Field("rotationSpeed", &PlayerData::rotationSpeed, {0, 1e4})
        .Field("releaseJumpAmount", &PlayerData::releaseJumpAmount, {0, 1e4})
        .Field("stunThrowAmount", &PlayerData::stunThrowAmount, {0, 1e4})
        .Field("defaultShootRange", &PlayerData::defaultShootRange, {0, 1000})
        .Field("defaultMeleeRange", &PlayerData::defaultMeleeRange, {0, 1000})
        .Field("shootInterval", &PlayerData::shootInterval, {0.001, 60})
        .Field("defaultDamageValue", &PlayerData::defaultDamageValue, {0, 1e6})
        .Field("WeaponID", &PlayerData::weaponID)
        .Field("defaultWeaponType", &PlayerData::defaultWeaponType_)
        .State("CurrentWeaponType", &PlayerData::currentWeaponType_)
        .State("currentDamage", &PlayerData::currentDamage_)
        .State("currentAttackSpeed", &PlayerData::currentAttackSpeed_);
}
GF_REGISTER(PlayerData)

void PlayerData::ResetUpgrades() {
    // Needed before the first read too: the current values start from constants in the class, not
    // from the authored fields. The current weapon type is not reset here.
    currentDamage_ = defaultDamageValue;
    currentAttackSpeed_ = shootInterval;
}

void PlayerData::ApplyUpgrade(UpgradeID id) {
    switch (id) {
        case UpgradeID::AttackSpeed:
            // Upgrades compound: an interval of 0.5 s becomes about 0.417, then about 0.347.
            currentAttackSpeed_ /= kUpgradeStep;
            break;
        case UpgradeID::Damage:
            // Damage of 10 becomes 12, then 14.4.
            currentDamage_ *= kUpgradeStep;
            break;
        case UpgradeID::Health:
            // Remaining health is not kept in this asset, so without a brain the upgrade has no
            // effect.
            if (PlayerBrain* brain = PlayerBrain::Existing())
                brain->UpgradeRemainingHealth(kHealthUpgradeMult);
            break;
        default:
            break;  // power-ups and allies are applied by their own owners
    }
}

}  // namespace gf
