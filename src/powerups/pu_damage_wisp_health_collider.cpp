/*
 * Tallies the attacks that reach a wisp. DestroyWisp only adds one to the count, so repeated calls
 * are harmless to the wisp and currentDamage stays as written.
 */
#include "powerups/pu_damage_wisp_health_collider.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void PU_DamageWisp_HealthCollider::Describe(TypeBuilder<PU_DamageWisp_HealthCollider>& t) {
    t.State("currentDamage", &PU_DamageWisp_HealthCollider::currentDamage)
        .State("attacksStopped", &PU_DamageWisp_HealthCollider::attacksStopped)
        .Op("DestroyWisp", &PU_DamageWisp_HealthCollider::DestroyWisp);
}
GF_REGISTER(PU_DamageWisp_HealthCollider)

void PU_DamageWisp_HealthCollider::DestroyWisp() {
    ++attacksStopped;
}

}  // namespace gf
