// A camera-shake source: each GenerateImpulse shakes every camera for `duration` seconds,
// fading out, by up to `amplitude` world units across the view (the camera's right and up).
// The CameraSystem sums the live impulses each frame and moves the cameras' nodes; a camera
// with a follow rig shakes around its followed pose, any other around where it stands.
#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class CameraImpulseSource final : public Component {
    GF_TYPE(CameraImpulseSource)

public:
    static void Describe(TypeBuilder<CameraImpulseSource>& t);

    /// Peak displacement, world units.
    float amplitude = 0.25f;
    /// Seconds until the shake has died out.
    float duration = 0.3f;
    /// Shakes per second.
    float frequency = 20.0f;

    void GenerateImpulse() { GenerateImpulseWithForce(1.0f); }
    /// A shake scaled by `force` (amplitude times force).
    void GenerateImpulseWithForce(float force);
};

}  // namespace gf
