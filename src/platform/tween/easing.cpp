/*
 * Computes eased progress and translates eases to and from their names. Only the in form of each
 * family is written out; the out and in-out forms are made from it by mirroring and halving.
 * Evaluate splits the enum value into a family and a shape, so the enum order, the cases of
 * InFamily and the name table must agree.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace gf {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back family overshoots: at t = 0.5 its in form is about -0.088.
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
    // Four parabolas, each shifted so that neighbours meet at 1: at t = 1/d the first gives n/d² =
    // 1, and the second gives 0.25 + 0.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

/// The in form of a power ease; out and in-out are derived from it.
float InPow(float t, int power) {
    float r = 1.0f;
    for (int i = 0; i < power; ++i) r *= t;
    return r;
}

// The three shapes of one family from its in form.
template <class In>
float Out(In in, float t) {
    // Turns the curve half a turn about its centre: for quad, t = 0.5 gives 1 - 0.25 = 0.75.
    return 1.0f - in(1.0f - t);
}
template <class In>
float InOut(In in, float t) {
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InFamily(int family, float t) {
    switch (family) {
        case 0:
            return 1.0f - std::cos(t * kPi * 0.5f);  // sine
        case 1:
            return InPow(t, 2);  // quad
        case 2:
            return InPow(t, 3);  // cubic
        case 3:
            return InPow(t, 4);  // quart
        case 4:
            return InPow(t, 5);  // quint
        case 5:
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);  // expo
        case 6:
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));  // circ
        case 7:
            return t * t * ((kBack + 1.0f) * t - kBack);  // back
        case 8:                                           // elastic
            if (t <= 0.0f || t >= 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
        case 9:
            return 1.0f - OutBounce(1.0f - t);  // bounce
        default:
            return t;
    }
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::Linear) return t;
    if (t == 0.0f || t == 1.0f) return t;  // exact ends, whatever rounding the shapes carry
    // Past Linear the eases come in threes: OutQuad is 5, so index 4 gives family 1 and shape 1.
    const int index = static_cast<int>(ease) - 1;
    const int family = index / 3;
    auto in = [family](float x) { return InFamily(family, x); };
    switch (index % 3) {
        case 0:
            return in(t);
        case 1:
            return Out(in, t);
        default:
            return InOut(in, t);
    }
}

std::optional<Ease> EaseFromName(std::string_view name) {
    auto lower = [](std::string_view s, size_t from) {
        std::string out;
        for (size_t i = from; i < s.size(); ++i)
            if (s[i] != '_' && s[i] != '-')
                out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(s[i]))));
        return out;
    };
    std::string wanted = lower(name, 0);
    // The prefix goes only when something follows it. "ease-out-quad" has already become
    // "easeoutquad" and ends as "outquad", which matches the lowered member name.
    if (wanted.starts_with("ease") && wanted.size() > 4) wanted.erase(0, 4);
    for (const auto& [memberName, value] : EnumMembers<Ease>::members)
        if (lower(memberName, 0) == wanted) return static_cast<Ease>(value);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // The enum value is used directly as the table index, so members must stay in enum order.
    return EnumMembers<Ease>::members[static_cast<size_t>(ease)].first;
}

}  // namespace gf
