/*
 * Converts between Euler angles and quaternions, and derives rotations and unit vectors from
 * directions, with fallbacks for degenerate input.
 */
#include "platform/math/math.h"

#include <cmath>

namespace gf {

Quat EulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return yaw * pitch * roll;
}

Vec3 ToEulerDegrees(Quat q) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    // Rounding can push sx just past 1, where asin would give NaN.
    const float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near 90 degrees of pitch, yaw and roll turn about the same axis, so only their
        // combination is recoverable and yaw takes it all: pitch 90, yaw 30, roll 10 comes back as
        // yaw 20, roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::degrees(Vec3(x, y, z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len <= 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = forward / len;
    // Looking straight along `up` leaves no side direction: fall back to another up.
    const Vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? Vec3(0, 0, 1) : up;
    return glm::quatLookAtLH(f, u);
}

Vec3 NormalizedOrZero(Vec3 v, float epsilon) {
    const float len = glm::length(v);
    return len > epsilon ? v / len : Vec3(0.0f);
}

}  // namespace gf
