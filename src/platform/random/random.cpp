/*
 * Turns raw 64-bit engine draws into floats, bounded integers, points and identifiers. Each draw
 * advances the same engine, so adding, removing or reordering calls changes later results for a
 * given seed.
 */
#include "platform/random/random.h"

#include <cstdio>

namespace gf {

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    // Returns without drawing, so an empty range leaves the sequence untouched and span is never
    // zero.
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw unbiased for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span, so remainders come out equally often: for min -2 and max 3,
    // span is 5 and remainder 4 gives 2.
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

Vec3 Random::InsideUnitSphere() {
    while (true) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Uuid128 Random::NewUuid() {
    Uuid128 id{Next(), Next()};
    id.high = (id.high & ~0xF000ull) | 0x4000ull;                       // version 4
    id.low = (id.low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
    return id;
}

std::string Uuid128::ToString() const {
    // 32 hex digits, four hyphens and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx",
                  static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xFFFF),
                  static_cast<unsigned>(high & 0xFFFF), static_cast<unsigned>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace gf
