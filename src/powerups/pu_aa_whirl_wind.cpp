/*
 * Holds the whirlwind's damage and radius and hands them to the scene in two stages.
 * UpgradeTenPercent changes only the fields; GetCurrentUpgrade then writes them to the whirl point
 * and the blade.
 */
#include "powerups/pu_aa_whirl_wind.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "powerups/pu_whirl_damage_collider.h"

namespace gf {

void PU_AA_WhirlWind::Describe(TypeBuilder<PU_AA_WhirlWind>& t) {
    t.Inherit<PU_Base>()
        .Field("damage", &PU_AA_WhirlWind::damage, {0, 100000})
        .Field("radius", &PU_AA_WhirlWind::radius, {0, 1000})
        .State("localToPlayerWhirlPoint", &PU_AA_WhirlWind::localToPlayerWhirlPoint)
        .State("whirlDamageCollider", &PU_AA_WhirlWind::whirlDamageCollider)
        .State("isReady", &PU_AA_WhirlWind::isReady_)
        .Op("GetCurrentUpgrade", &PU_AA_WhirlWind::GetCurrentUpgrade);
}
GF_REGISTER(PU_AA_WhirlWind)

void PU_AA_WhirlWind::UpgradeTenPercent() {
    damage *= kUpgradeStep;
    radius *= kUpgradeStep;
}

// Assigns absolute values, so repeated calls do not add up. Each handle is tested separately:
// without a whirl point, the blade still gets its damage.
void PU_AA_WhirlWind::GetCurrentUpgrade() {
    if (Node* point = localToPlayerWhirlPoint.get()) {
        Vec3 local = point->localPosition();
        local.z = radius;
        point->SetLocalPosition(local);
    }
    if (PU_Whirl_DamageCollider* blade = whirlDamageCollider.get()) blade->currentDamage = damage;
}

}  // namespace gf
