// A colour gradient over 0..1: colour keys and alpha keys, blended linearly between keys.
// The shield's tint from fresh to exhausted is one; particle colour over lifetime is another.
//
// Content form (a field value):
//   {"colors": [{"time": 0, "color": [r, g, b]}, ...], "alphas": [{"time": 0, "alpha": 1}, ...]}
// or, for short, an array of {"time": t, "color": [r, g, b, a]} keys (colour and alpha together).
// Missing colour keys read as white, missing alpha keys as opaque.
#pragma once

#include <vector>

#include "platform/math/math.h"

namespace gf {

struct GradientColorKey {
    float time = 0.0f;
    Vec3 color{1.0f};
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// From `a` at 0 to `b` at 1.
    static Gradient TwoColor(Color a, Color b);

    /// The colour at `t`, clamped to 0..1.
    Color Evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
};

}  // namespace gf
