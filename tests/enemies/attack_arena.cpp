#include "attack_arena.h"

#include "platform/reflect/type_builder.h"

namespace gf {

void AllyProbe::Describe(TypeBuilder<AllyProbe>& t) {
    t.State("hits", &AllyProbe::hits);
}
GF_REGISTER(AllyProbe)

}  // namespace gf
