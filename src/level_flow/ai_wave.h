// One wave of a fight area: how many enemies of each kind it sends. The kinds' order is the
// order of the area's templates and the order in which a wave's enemies are placed.
#pragma once

#include <cstdint>
#include <tuple>

#include "platform/reflect/struct_codec.h"

namespace gf {

struct Ai_Wave {
    int32_t mini = 0;
    int32_t dodge = 0;
    int32_t flying = 0;
    /// At most one is created per wave, whatever the count asks for.
    int32_t flyingTriple = 0;
    int32_t tank = 0;
    int32_t grab = 0;
};

template <>
struct StructFields<Ai_Wave> {
    using S = Ai_Wave;
    static constexpr auto fields =
        std::make_tuple(Member("mini", &S::mini), Member("dodge", &S::dodge),
                        Member("flying", &S::flying), Member("flyingTriple", &S::flyingTriple),
                        Member("tank", &S::tank), Member("grab", &S::grab));
};

}  // namespace gf
