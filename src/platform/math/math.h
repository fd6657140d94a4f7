// The game's vector types. `Vec3` is a GLM vec3; y is up, units are world units.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// RGBA, each channel in 0..1.
using Color = glm::vec4;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Rotation from Euler angles in degrees, applied roll (z), then pitch (x), then yaw (y).
Quat EulerDegrees(Vec3 degrees);
/// Euler angles in degrees (x pitch, y yaw, z roll) of a rotation, the inverse of EulerDegrees.
Vec3 ToEulerDegrees(Quat q);
/// The rotation that looks along `forward` with `up` as near vertical as it allows; identity
/// for a zero forward (there is no direction to look along).
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
/// `v` normalised, or zero when its length is at most `epsilon`.
Vec3 NormalizedOrZero(Vec3 v, float epsilon = 0.00001f);

}  // namespace gf
