/*
 * Describes a perspective camera and converts points between world, viewport and screen space.
 * Enabled cameras join the camera system's list, which main() searches for the one to use.
 * Position and direction come from the node and the aspect ratio from the engine's screen size on
 * every call, so nothing is cached or needs refreshing after a move or resize. Screen conversions
 * go through the viewport ones and differ only by the pixel size.
 */
#include "platform/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/camera_system.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"

namespace gf {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
}
GF_REGISTER(Camera)

void Camera::OnEnabled() {
    auto* system = engine().GetSystem<CameraSystem>();
    // Without a camera system the list is null, and main() then finds no camera.
    membership_.Join(system ? &system->cameraList() : nullptr, this);
}

void Camera::OnDisabled() {
    membership_.Leave();
}

Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    CameraSystem* system = engine ? engine->GetSystem<CameraSystem>() : nullptr;
    if (!system) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : system->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->node()->tag == "MainCamera") return c;
        // Remembered as the fallback while the search for a tagged camera goes on.
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::pixelSize() const {
    return engine().screenSize();
}

float Camera::aspect() const {
    const Vec2 size = pixelSize();
    // A screen of zero height gets a square aspect instead of a division by zero.
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Vec3 eye = node()->position();
    return glm::lookAtLH(eye, eye + node()->forward(), node()->up());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
    const Vec3 view = Vec3(ViewMatrix() * Vec4(world, 1.0f));
    // Keeps the division finite for a point in the camera's own plane. Behind the camera w is
    // negative, which mirrors x and y, so check z before using them.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // z is the depth in front of the camera; a point behind it has z < 0.
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec2 size = pixelSize();
    return Vec3(v.x * size.x, v.y * size.y, v.z);
}

// Undoes WorldToViewportPoint, with z as depth along forward. At a 90 degree field of view and
// aspect 2, viewport (1, 0.5, 10) gives the local offset (20, 0, 10).
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z;
    const float y = (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z;
    return node()->position() + node()->rotation() * Vec3(x, y, viewport.z);
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // The same offset as in ViewportToWorldPoint at depth 1. After normalizing, a distance along
    // the ray equals depth only at the center of the view.
    const Vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect(),
                     (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    Ray ray;
    ray.origin = node()->position();
    ray.direction = glm::normalize(node()->rotation() * local);
    return ray;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec2 size = pixelSize();
    // The lower bound of 1 pixel avoids dividing by zero when the screen has no size.
    return ViewportPointToRay(
        Vec2(screen.x / std::max(size.x, 1.0f), screen.y / std::max(size.y, 1.0f)));
}

Vec3 TowardCamera(const Camera& camera, Vec3 point, float units) {
    // The step is not limited by the distance: a point 0.5 units away moved by 1 ends up 0.5
    // beyond the camera.
    return point + NormalizedOrZero(camera.node()->position() - point) * units;
}

}  // namespace gf
