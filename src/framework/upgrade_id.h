// Which upgrade a card offers: a power-up (0..6, 10, 11) or a stat upgrade (7..9).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace gf {

template <class E>
struct EnumMembers;

// Not interchangeable with PowerUpType::PowerUp beyond 6: Wolf is 7 there and 11 here, so a plain
// cast would turn it into AttackSpeed.
enum class UpgradeID : int32_t {
    GunPowder = 0,
    HandOfGod = 1,
    Slam = 2,
    Blackhole = 3,
    WhirlWind = 4,
    DamageReturn = 5,
    DamageWisp = 6,
    AttackSpeed = 7,
    Health = 8,
    Damage = 9,
    Ghost = 10,
    Wolf = 11,
};

template <>
struct EnumMembers<UpgradeID> {
    // Repeats the enumerators by hand: a new upgrade needs its pair here and a larger array size.
    static constexpr std::array<std::pair<std::string_view, int>, 12> members{{
        {"GunPowder", 0},
        {"HandOfGod", 1},
        {"Slam", 2},
        {"Blackhole", 3},
        {"WhirlWind", 4},
        {"DamageReturn", 5},
        {"DamageWisp", 6},
        {"AttackSpeed", 7},
        {"Health", 8},
        {"Damage", 9},
        {"Ghost", 10},
        {"Wolf", 11},
    }};
};

}  // namespace gf
