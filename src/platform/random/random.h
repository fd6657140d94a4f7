// The seeded random generator: one per loaded scene, so a run with the same seed and the same
// inputs repeats itself exactly.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/math/math.h"

namespace gf {

struct Uuid128 {
    uint64_t high = 0;
    uint64_t low = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): the tool reads the defaulted order's 0 as a pointer
    friend auto operator<=>(const Uuid128&, const Uuid128&) = default;
    std::string ToString() const;
};

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) { engine_.seed(seed); }

    /// Uniform in [0, 1].
    float Value();
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform integer in [min, max): the upper bound is excluded; min when max <= min.
    int Range(int min, int max);
    /// A uniform point inside the unit sphere.
    Vec3 InsideUnitSphere();
    /// A fresh random 128-bit identifier (version 4 layout).
    Uuid128 NewUuid();

private:
    uint64_t Next() { return engine_(); }
    // The bits are turned into numbers by hand: the standard distributions differ between
    // library versions, and runs must repeat across machines.
    std::mt19937_64 engine_;
};

}  // namespace gf
