// Easing functions by name: linear and, for each of sine, quad, cubic, quart, quint, expo, circ,
// back, elastic and bounce, an in, an out and an in-out form. Content writes them by member
// name ("OutQuad"); EaseFromName also takes "outQuad", "easeOutQuad" and any letter case.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace gf {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

template <class E>
struct EnumMembers;

template <>
struct EnumMembers<Ease> {
    static constexpr std::array<std::pair<std::string_view, int>, 31> members{{
        {"Linear", 0},      {"InSine", 1},     {"OutSine", 2},      {"InOutSine", 3},
        {"InQuad", 4},      {"OutQuad", 5},    {"InOutQuad", 6},    {"InCubic", 7},
        {"OutCubic", 8},    {"InOutCubic", 9}, {"InQuart", 10},     {"OutQuart", 11},
        {"InOutQuart", 12}, {"InQuint", 13},   {"OutQuint", 14},    {"InOutQuint", 15},
        {"InExpo", 16},     {"OutExpo", 17},   {"InOutExpo", 18},   {"InCirc", 19},
        {"OutCirc", 20},    {"InOutCirc", 21}, {"InBack", 22},      {"OutBack", 23},
        {"InOutBack", 24},  {"InElastic", 25}, {"OutElastic", 26},  {"InOutElastic", 27},
        {"InBounce", 28},   {"OutBounce", 29}, {"InOutBounce", 30},
    }};
};

/// Eased progress for `t` in 0..1 (clamped). Every ease maps 0 to 0 and 1 to 1; back and elastic
/// overshoot in between.
float Evaluate(Ease ease, float t);

std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace gf
