// How an enemy template attacks; set per template, never changed at run time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace gf {

template <class E>
struct EnumMembers;

enum class EnemyAttackType : int32_t {
    SingleFlying = 0,  // one shot every 2.5 s in range
    TripleFlying = 1,  // a triple volley every 5 s in range
    MiniDodge = 2,
    MiniSimple = 3,
    TankSimple = 4,  // always hits with a shockwave
    TankGrab = 5,    // may grab and stun the hero
};

template <>
struct EnumMembers<EnemyAttackType> {
    static constexpr std::array<std::pair<std::string_view, int>, 6> members{{
        {"SingleFlying", 0},
        {"TripleFlying", 1},
        {"MiniDodge", 2},
        {"MiniSimple", 3},
        {"TankSimple", 4},
        {"TankGrab", 5},
    }};
};

}  // namespace gf
