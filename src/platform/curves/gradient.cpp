/*
 * Stores colour and alpha as two independent key lists and blends each linearly. The constructor
 * sorts both, which the lookup depends on. Evaluate samples them separately and joins the results.
 */
#include "platform/curves/gradient.h"

#include <algorithm>

namespace gf {

namespace {

// The two end checks leave t strictly inside the key range, so the scan stops before running off
// the list.
template <class Key, class V, class Get>
V Sample(const std::vector<Key>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const float span = keys[i].time - keys[i - 1].time;
    const float s = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
    return glm::mix(get(keys[i - 1]), get(keys[i]), s);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    // Stable, so two keys at one time keep their order and make a hard edge.
    std::stable_sort(colors_.begin(), colors_.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
}

Gradient Gradient::TwoColor(Color a, Color b) {
    return Gradient({{0.0f, Vec3(a)}, {1.0f, Vec3(b)}}, {{0.0f, a.a}, {1.0f, b.a}});
}

Color Gradient::Evaluate(float t) const {
    // Keys may lie outside 0..1 and still shape the blend: with keys at 0 and 2, t = 1 is halfway.
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 rgb =
        Sample(colors_, t, Vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float a = Sample(alphas_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

}  // namespace gf
