/*
 * Exposes the rocket's values to the type system and applies its upgrade step.
 */
#include "powerups/pu_aa_gun_powder.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AA_GunPowder::Describe(TypeBuilder<PU_AA_GunPowder>& t) {
    t.Inherit<PU_Base>()
        .Field("smallProjectileCount", &PU_AA_GunPowder::smallProjectileCount, {0, 1000})
        .Field("hitRadius", &PU_AA_GunPowder::hitRadius, {0, 1000})
        .Field("eachProjectileDamage", &PU_AA_GunPowder::eachProjectileDamage, {0, 100000})
        .State("isReady", &PU_AA_GunPowder::isReady_);
}
GF_REGISTER(PU_AA_GunPowder)

void PU_AA_GunPowder::UpgradeTenPercent() {
    // Rounds up, so successive steps give 10, 11, then 13 (from 12.1), and even a single charge
    // grows to 2.
    smallProjectileCount = ScaledCount(smallProjectileCount, kCountStep);
    hitRadius *= kUpgradeStep;
    eachProjectileDamage *= kUpgradeStep;
}

}  // namespace gf
