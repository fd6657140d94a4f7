/*
 * Exposes the strike's values to the type system and applies its upgrade step, which compounds:
 * damage 40 becomes 48, then 57.6.
 */
#include "powerups/pu_aa_hand_of_god.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AA_HandOfGod::Describe(TypeBuilder<PU_AA_HandOfGod>& t) {
    t.Inherit<PU_Base>()
        .Field("radius", &PU_AA_HandOfGod::radius, {0, 1000})
        .Field("damage", &PU_AA_HandOfGod::damage, {0, 100000})
        .State("isReady", &PU_AA_HandOfGod::isReady_);
}
GF_REGISTER(PU_AA_HandOfGod)

void PU_AA_HandOfGod::UpgradeTenPercent() {
    radius *= kUpgradeStep;
    damage *= kUpgradeStep;
}

}  // namespace gf
