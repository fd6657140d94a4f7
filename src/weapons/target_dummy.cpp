/*
 * Adds up the damage and hits it receives and does nothing else, so a weapon's output can be read
 * from the two totals.
 */
#include "weapons/target_dummy.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void TargetDummy::Describe(TypeBuilder<TargetDummy>& t) {
    t.State("damageTaken", &TargetDummy::damageTaken)
        .State("hits", &TargetDummy::hits)
        .Op("TakeDamage", &TargetDummy::TakeDamage);
}
GF_REGISTER(TargetDummy)

void TargetDummy::TakeDamage(float damage) {
    damageTaken += damage;
    ++hits;
}

}  // namespace gf
