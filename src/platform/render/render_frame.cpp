/*
 * Turns the scene into the data one frame draws. GatherRenderFrame settles the camera first, then
 * the light, then the shadow view, which needs both, and finally sorts the mesh renderers into
 * groups by blend mode and mesh kind. ToInstance flattens each renderer's look into per-instance
 * values. The frame is reused between calls, so its lists are emptied before they are refilled.
 */
#include "platform/render/render_frame.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

InstanceData ToInstance(const MeshRenderer& r) {
    InstanceData d;
    d.model = r.node()->localToWorld();
    const SurfaceLook& look = r.look();
    d.color = look.color;
    d.emission = look.emission;
    // The order must match how InstanceData documents params.
    d.params = Vec4(look.brightness, look.mainTexturePower, look.shadowStrength, look.alphaFade);
    return d;
}

}  // namespace

size_t RenderFrame::instanceCount() const {
    size_t n = 0;
    for (const DrawGroup& g : opaque) n += g.instances.size();
    for (const DrawGroup& g : transparent) n += g.instances.size();
    return n;
}

Mat4 ShadowViewProjection(Vec3 lightDirection, Vec3 focus, float distance) {
    const Vec3 dir = glm::normalize(lightDirection);
    // A light within about 18 degrees of vertical is nearly parallel to the y axis, which would
    // leave lookAt without a stable sideways direction, so z serves as up instead.
    const Vec3 up = std::abs(dir.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye stands two distances back and the far plane lies at four, putting the focus
    // mid-depth. With distance 40 the eye is 80 away, and the box is 80 wide and reaches to 160.
    const Vec3 eye = focus - dir * distance * 2.0f;
    const Mat4 view = glm::lookAtLH(eye, focus, up);
    const float r = distance;
    return glm::orthoLH_NO(-r, r, -r, r, 0.1f, distance * 4.0f) * view;
}

bool GatherRenderFrame(Scene& scene, const Camera* camera, Vec2 screenSize, RenderFrame& frame) {
    // Emptied before the camera test, so a frame without a camera keeps no instances from the
    // previous one.
    for (DrawGroup& g : frame.opaque) g.instances.clear();
    for (DrawGroup& g : frame.transparent) g.instances.clear();
    if (!camera) camera = Camera::main();
    frame.hasCamera = camera != nullptr;
    if (!camera) return false;

    frame.view = camera->ViewMatrix();
    // A zero-height screen would divide by zero, so it counts as square.
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    frame.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect,
                                             camera->nearClipPlane, camera->farClipPlane);
    frame.eye = camera->node()->position();
    frame.forward = camera->node()->forward();
    frame.background = camera->backgroundColor;
    frame.nearPlane = camera->nearClipPlane;
    frame.farPlane = camera->farClipPlane;

    frame.gatheredLights.clear();
    scene.FindComponents(frame.gatheredLights);
    frame.light = LightSettings{};
    for (DirectionalLight* l : frame.gatheredLights)
        if (l->isActiveAndEnabled()) {
            // The first active light found wins; with none, the default settings stay.
            frame.light = l->settings();
            break;
        }

    // Shadows cover the ground the camera looks at: where its view meets y = 0, or a point
    // ahead of it when it looks level.
    Vec3 focus = frame.eye + frame.forward * frame.light.shadowDistance * 0.5f;
    if (frame.forward.y < -0.05f) {
        // From height 10 with forward.y = -0.5 the ground is 20 units along the view; the cap
        // keeps a shallow gaze from moving the focus too far. An eye below ground gives a negative
        // t and keeps the focus ahead of the camera.
        const float t = std::min(-frame.eye.y / frame.forward.y, frame.light.shadowDistance);
        if (t > 0.0f) focus = frame.eye + frame.forward * t;
    }
    frame.lightViewProjection =
        ShadowViewProjection(frame.light.direction, focus, frame.light.shadowDistance);

    frame.gatheredRenderers.clear();
    scene.FindComponents(frame.gatheredRenderers);
    for (MeshRenderer* r : frame.gatheredRenderers) {
        // The mesh value indexes the group arrays below, so one out of range has to be skipped.
        if (!r->isActiveAndEnabled() || r->mesh >= MeshKind::Count) continue;
        const size_t kind = static_cast<size_t>(r->mesh);
        DrawGroup& group = r->transparent() ? frame.transparent[kind] : frame.opaque[kind];
        // Renderer and material must both allow shadows, and a surface faded by half or more stops
        // casting.
        const bool casts = r->castShadows && (!r->material || r->material->castShadows) &&
                           r->look().alphaFade < 0.5f;
        group.instances.push_back(ToInstance(*r));
        // Replaces whatever w the look's emission carried, since the shader reads the caster flag
        // there.
        group.instances.back().emission.w = casts ? 1.0f : 0.0f;
    }
    // Blended surfaces draw far to near so the nearer ones cover the farther.
    const Vec3 eye = frame.eye;
    for (DrawGroup& g : frame.transparent) {
        if (g.instances.size() < 2) continue;
        std::sort(g.instances.begin(), g.instances.end(),
                  [eye](const InstanceData& a, const InstanceData& b) {
                      // Column 3 of the model matrix is the instance's origin, so distance is
                      // measured to that point and not to the nearest surface.
                      return glm::distance(Vec3(a.model[3]), eye) >
                             glm::distance(Vec3(b.model[3]), eye);
                  });
    }
    return true;
}

}  // namespace gf
