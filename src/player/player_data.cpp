#include "player/player_data.h"

#include "platform/reflect/type_builder.h"
#include "player/player_brain.h"

namespace gf {

void PlayerData::Describe(TypeBuilder<PlayerData>& t) {
    t.Field("uniqueID", &PlayerData::uniqueID)
        .Field("price", &PlayerData::price)
        .Field("defaultMaxHealth", &PlayerData::defaultMaxHealth)
        .Field("defaultMoveSpeed", &PlayerData::defaultMoveSpeed_)
        .Field("rotationSpeed", &PlayerData::rotationSpeed)
        .Field("releaseJumpAmount", &PlayerData::releaseJumpAmount)
        .Field("stunThrowAmount", &PlayerData::stunThrowAmount)
        .Field("defaultShootRange", &PlayerData::defaultShootRange)
        .Field("defaultMeleeRange", &PlayerData::defaultMeleeRange)
        .Field("shootInterval", &PlayerData::shootInterval)
        .Field("defaultDamageValue", &PlayerData::defaultDamageValue)
        .Field("WeaponID", &PlayerData::weaponID)
        .Field("defaultWeaponType", &PlayerData::defaultWeaponType_)
        .State("CurrentWeaponType", &PlayerData::currentWeaponType_)
        .State("currentDamage", &PlayerData::currentDamage_)
        .State("currentAttackSpeed", &PlayerData::currentAttackSpeed_);
}
GF_REGISTER(PlayerData)

void PlayerData::ResetUpgrades() {
    currentDamage_ = defaultDamageValue;
    currentAttackSpeed_ = shootInterval;
}

void PlayerData::ApplyUpgrade(UpgradeID id) {
    switch (id) {
        case UpgradeID::AttackSpeed:
            currentAttackSpeed_ /= kUpgradeStep;
            break;
        case UpgradeID::Damage:
            currentDamage_ *= kUpgradeStep;
            break;
        case UpgradeID::Health:
            if (PlayerBrain* brain = PlayerBrain::Existing())
                brain->UpgradeRemainingHealth(kHealthUpgradeMult);
            break;
        default:
            break;  // power-ups and allies are applied by their own owners
    }
}

}  // namespace gf
