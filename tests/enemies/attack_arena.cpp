/*
 * Describes the ally probe to the reflection layer, with its hits as state.
 */
#include "attack_arena.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void AttackAllyProbe::Describe(TypeBuilder<AttackAllyProbe>& t) {
    t.State("hits", &AttackAllyProbe::hits);
}
GF_REGISTER(AttackAllyProbe)

}  // namespace gf
