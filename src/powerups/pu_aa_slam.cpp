/*
 * Exposes the slam's values to the type system and applies its upgrade step.
 */
#include "powerups/pu_aa_slam.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_AA_Slam::Describe(TypeBuilder<PU_AA_Slam>& t) {
    t.Inherit<PU_Base>()
        .Field("hitRadius", &PU_AA_Slam::hitRadius, {0, 1000})
        .Field("damage", &PU_AA_Slam::damage, {0, 100000})
        .State("isReady", &PU_AA_Slam::isReady_);
}
GF_REGISTER(PU_AA_Slam)

void PU_AA_Slam::UpgradeTenPercent() {
    // GetHitScale returns this value too, so the effect grows with the reach.
    hitRadius *= kUpgradeStep;
    damage *= kUpgradeStep;
}

}  // namespace gf
