// A float curve over time: keyframes with in and out tangents, evaluated by cubic Hermite
// interpolation. The game authors its knock-back, jump, drop, scale and pulse shapes as curves.
//
// Content form (a field value): an array of keys, each [time, value] or
// {"time": t, "value": v, "in": slope, "out": slope}. Keys of the [t, v] form get smooth
// (Catmull-Rom style) tangents; the array is sorted by time when read.
#pragma once

#include <vector>

namespace gf {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    /// Slopes (value per unit time) arriving at and leaving the key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}

    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// Flat tangents at both ends: a smooth S from (t0, v0) to (t1, v1).
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

    /// The value at `t`; before the first key the first value, after the last the last value.
    /// An empty curve is 0 everywhere.
    float Evaluate(float t) const;

    const std::vector<CurveKey>& keys() const { return keys_; }
    void SetKeys(std::vector<CurveKey> keys);
    /// Gives every key the slope of its neighbours (the ends get the slope of their segment).
    void SmoothTangents();
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace gf
