#include "powerups/pu_aa_whirl_wind.h"

#include "platform/reflect/type_builder.h"
#include "powerups/pu_whirl_damage_collider.h"

namespace gf {

void PU_AA_WhirlWind::Describe(TypeBuilder<PU_AA_WhirlWind>& t) {
    t.Field("radius", &PU_AA_WhirlWind::radius, {0, 1000})
        .State("localToPlayerWhirlPoint", &PU_AA_WhirlWind::localToPlayerWhirlPoint)
        .State("whirlDamageCollider", &PU_AA_WhirlWind::whirlDamageCollider);
}
GF_REGISTER(PU_AA_WhirlWind)

}  // namespace gf
