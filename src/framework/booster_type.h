// The three boosters dropped near the hero; the numbers are stored in content.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace gf {

template <class E>
struct EnumMembers;

enum class BoosterType : int32_t { AttackSpeed = 0, Damage = 1, Health = 2 };

template <>
struct EnumMembers<BoosterType> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{{
        {"AttackSpeed", 0},
        {"Damage", 1},
        {"Health", 2},
    }};
};

}  // namespace gf
