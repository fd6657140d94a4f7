/*
 * Gives both ally power-ups their shared values and upgrade step; the wolf and the ghost inherit
 * these and add no fields.
 */
#include "powerups/pu_ally_summon.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AllySummon::Describe(TypeBuilder<PU_AllySummon>& t) {
    t.Inherit<PU_Base>()
        .Field("allyHealth", &PU_AllySummon::allyHealth, {0, 100000})
        .Field("allyDamage", &PU_AllySummon::allyDamage, {0, 100000})
        .State("isReady", &PU_AllySummon::isReady_);
}
GF_REGISTER(PU_AllySummon)

void PU_AllySummon::UpgradeTenPercent() {
    // Changes only this instance, so strengthening the wolf leaves the ghost's values alone. From
    // the defaults, health becomes 120 and damage 12.
    allyHealth *= kUpgradeStep;
    allyDamage *= kUpgradeStep;
}

void PU_AA_Wolf::Describe(TypeBuilder<PU_AA_Wolf>& t) {
    t.Inherit<PU_AllySummon>();
}
GF_REGISTER(PU_AA_Wolf)

void PU_AA_Ghost::Describe(TypeBuilder<PU_AA_Ghost>& t) {
    t.Inherit<PU_AllySummon>();
}
GF_REGISTER(PU_AA_Ghost)

}  // namespace gf
