/*
 * Exposes the wisp ring's values to the type system and applies its upgrade step.
 */
#include "powerups/pu_aa_damage_wisp.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AA_DamageWisp::Describe(TypeBuilder<PU_AA_DamageWisp>& t) {
    t.Inherit<PU_Base>()
        .Field("damage", &PU_AA_DamageWisp::damage, {0, 100000})
        .Field("size", &PU_AA_DamageWisp::size, {0, 100})
        .Field("duration", &PU_AA_DamageWisp::duration, {0, 1000})
        .Field("count", &PU_AA_DamageWisp::count, {0, 360})
        .State("isReady", &PU_AA_DamageWisp::isReady_);
}
GF_REGISTER(PU_AA_DamageWisp)

void PU_AA_DamageWisp::UpgradeTenPercent() {
    damage *= kUpgradeStep;
    size *= kUpgradeStep;
    // Uses its own, smaller factor: from the defaults, one step gives 12 damage and scale 1.2, but
    // 5.5 seconds.
    duration *= kDurationStep;
    count += 1;
}

}  // namespace gf
