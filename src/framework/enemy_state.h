// An enemy's state; the numbers are compared and masked, so they never change.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace gf {

template <class E>
struct EnumMembers;

enum class EnemyState : int32_t {
    Idle = 0,
    Move = 1,
    Attack = 2,
    Dead = 3,  // killed by damage; terminal
    Dodge = 4,
    TripeAttack = 5,  // the flying enemy's triple volley
    Special = 6,      // taken out of play by a special effect; terminal
    Pushed = 7,
};

template <>
struct EnumMembers<EnemyState> {
    static constexpr std::array<std::pair<std::string_view, int>, 8> members{{
        {"Idle", 0},
        {"Move", 1},
        {"Attack", 2},
        {"Dead", 3},
        {"Dodge", 4},
        {"TripeAttack", 5},
        {"Special", 6},
        {"Pushed", 7},
    }};
};

}  // namespace gf
