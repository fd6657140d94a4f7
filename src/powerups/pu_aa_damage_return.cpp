#include "powerups/pu_aa_damage_return.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AA_DamageReturn::Describe(TypeBuilder<PU_AA_DamageReturn>& t) {
    t.Inherit<PU_Base>()
        .Field("explosionRadius", &PU_AA_DamageReturn::explosionRadius, {0, 1000})
        .Field("damage", &PU_AA_DamageReturn::damage, {0, 100000})
        .Field("hitsToExplode", &PU_AA_DamageReturn::hitsToExplode, {0, 1000})
        .State("isActive", &PU_AA_DamageReturn::isActive)
        .State("isReady", &PU_AA_DamageReturn::isReady_);
}
GF_REGISTER(PU_AA_DamageReturn)

void PU_AA_DamageReturn::UpgradeTenPercent() {
    explosionRadius *= kUpgradeStep;
    damage *= kUpgradeStep;
    // The shield that is up keeps its own count; the next new shield takes this one.
    hitsToExplode = ScaledCount(hitsToExplode, kUpgradeStep);
}

void PU_AA_DamageReturn::ResetPowerUp() {
    isReady_ = true;
    isActive = false;
}

}  // namespace gf
