// A camera on a node: a perspective projection looking along the node's forward (+z).
//
// World space is left-handed like the rest of the game: +x right, +y up, +z forward.
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right; screen points
// are pixels with y up; in both, z is the distance in front of the camera in world units.
#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/component_list.h"

namespace gf {

template <class T>
class TypeBuilder;

class Camera final : public Component {
    GF_TYPE(Camera)

public:
    static void Describe(TypeBuilder<Camera>& t);
    void OnEnabled() override;
    void OnDisabled() override;

    /// The first active camera on a node tagged "MainCamera", else the first active camera.
    static Camera* main();

    /// Vertical field of view, degrees.
    float fieldOfView = 70.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    Color backgroundColor{0.53f, 0.75f, 0.92f, 1.0f};

    /// Width over height of the screen the camera draws to.
    float aspect() const;
    Vec2 pixelSize() const;
    Mat4 ViewMatrix() const;
    /// OpenGL clip space (depth -1..1).
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

private:
    ListMembership<Camera> membership_;
};

/// `point` moved `units` toward `camera` (unmoved when the camera stands on it): where an
/// effect at the point shows in front of what stands there.
Vec3 TowardCamera(const Camera& camera, Vec3 point, float units = 1.0f);

}  // namespace gf
