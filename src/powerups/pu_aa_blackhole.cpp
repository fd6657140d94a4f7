/*
 * Exposes the black hole's values to the type system and scales both per upgrade step: from the
 * defaults, radius 3 becomes 3.6 and duration 4 becomes 4.8.
 */
#include "powerups/pu_aa_blackhole.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AA_Blackhole::Describe(TypeBuilder<PU_AA_Blackhole>& t) {
    t.Inherit<PU_Base>()
        .Field("radius", &PU_AA_Blackhole::radius, {0, 1000})
        .Field("duration", &PU_AA_Blackhole::duration, {0, 1000})
        .State("isReady", &PU_AA_Blackhole::isReady_);
}
GF_REGISTER(PU_AA_Blackhole)

void PU_AA_Blackhole::UpgradeTenPercent() {
    radius *= kUpgradeStep;
    duration *= kUpgradeStep;
}

}  // namespace gf
