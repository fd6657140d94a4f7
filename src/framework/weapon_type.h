// What the hero holds (WeaponType) and which weapon a character carries (WeaponID). The numbers
// are authored in content and stored per character; they never change meaning.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace gf {

template <class E>
struct EnumMembers;

enum class WeaponType : int32_t {
    DoubleRanged = 0,  // two guns, automatic fire
    Melee = 1,         // a mace, swung when an enemy is in reach
    Interactable = 2,  // an object held to be thrown
};

enum class WeaponID : int32_t {
    Pistol01 = 0,
    Pistol02 = 1,
    Pistol03 = 2,
    CrossBow01 = 3,
    CrossBow02 = 4,
    CrossBow03 = 5,
    Mace01 = 6,
    Mace02 = 7,
    Mace03 = 8,
};

template <>
struct EnumMembers<WeaponType> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> members{{
        {"DoubleRanged", 0},
        {"Melee", 1},
        {"Interactable", 2},
    }};
};

template <>
struct EnumMembers<WeaponID> {
    static constexpr std::array<std::pair<std::string_view, int>, 9> members{{
        {"Pistol01", 0},
        {"Pistol02", 1},
        {"Pistol03", 2},
        {"CrossBow01", 3},
        {"CrossBow02", 4},
        {"CrossBow03", 5},
        {"Mace01", 6},
        {"Mace02", 7},
        {"Mace03", 8},
    }};
};

}  // namespace gf
