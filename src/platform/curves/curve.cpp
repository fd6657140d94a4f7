/*
 * Builds keyframe curves and samples them. Evaluate relies on keys being in time order. SetKeys
 * sorts, but the constructor behind Linear and EaseInOut takes keys as given, so those need t0 no
 * later than t1.
 */
#include "platform/curves/curve.h"

#include <algorithm>

namespace gf {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
    keys_ = std::move(keys);
    // Stable, so keys sharing a time keep their given order and form a jump: with (1, 0) then (1,
    // 5), t = 1 gives 0 and anything just after starts from 5.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void Curve::SmoothTangents() {
    const size_t n = keys_.size();
    if (n < 2) {
        for (auto& k : keys_) k.inTangent = k.outTangent = 0.0f;
        return;
    }
    // Keys (0, 0), (1, 2), (3, 3) get slopes 2, 1 and 0.5. Equal times give 0 instead of a
    // division by zero.
    auto slope = [&](size_t a, size_t b) {
        const float dt = keys_[b].time - keys_[a].time;
        return dt > 0.0f ? (keys_[b].value - keys_[a].value) / dt : 0.0f;
    };
    for (size_t i = 0; i < n; ++i) {
        const float s = i == 0       ? slope(0, 1)
                        : i == n - 1 ? slope(n - 2, n - 1)
                                     : slope(i - 1, i + 1);
        keys_[i].inTangent = keys_[i].outTangent = s;
    }
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Keys are few (a handful per curve): a linear scan beats a binary search's branches.
    size_t i = 1;
    while (keys_[i].time < t) ++i;
    const CurveKey& a = keys_[i - 1];
    const CurveKey& b = keys_[i];
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights. Tangents are per unit time, so dt scales them to the 0..1 segment. With
    // flat tangents from 0 to 1, s = 0.25 gives h01 = 0.15625.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace gf
