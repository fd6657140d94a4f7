// Which power-up a strip slot carries and the caster casts; None marks an empty slot. 0..6 are
// the upgrade ids of the same names; Wolf and Ghost are not (their upgrade ids are 11 and 10).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace gf {

template <class E>
struct EnumMembers;

struct PowerUpType {
    enum class PowerUp : int32_t {
        GunPowder = 0,
        HandOfGod = 1,
        Slam = 2,
        Blackhole = 3,
        WhirlWind = 4,
        DamageReturn = 5,
        DamageWisp = 6,
        Wolf = 7,
        Ghost = 8,
        None = 9,
    };
};

template <>
struct EnumMembers<PowerUpType::PowerUp> {
    static constexpr std::array<std::pair<std::string_view, int>, 10> members{{
        {"GunPowder", 0},
        {"HandOfGod", 1},
        {"Slam", 2},
        {"Blackhole", 3},
        {"WhirlWind", 4},
        {"DamageReturn", 5},
        {"DamageWisp", 6},
        {"Wolf", 7},
        {"Ghost", 8},
        {"None", 9},
    }};
};

}  // namespace gf
