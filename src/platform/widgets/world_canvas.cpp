/*
 * Works out where on the screen a canvas placed in the world goes and how large it is drawn. The
 * camera's matrices and lens values are gathered into a projection first, so placing many canvases
 * does not repeat that work. Placement then projects the anchor, the node's position plus the
 * offset, and sizes the rectangle around it by depth.
 */
#include "platform/widgets/world_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/widget_system.h"

namespace gf {

void WorldCanvas::Describe(TypeBuilder<WorldCanvas>& t) {
    t.Field("size", &WorldCanvas::size)
        .Field("worldWidth", &WorldCanvas::worldWidth)
        .Field("offset", &WorldCanvas::offset);
}
GF_REGISTER(WorldCanvas)

void WorldCanvas::OnCreated() {
    auto* system = engine().GetSystem<WidgetSystem>();
    membership_.Join(system ? &system->canvasList() : nullptr, this);
}

void WorldCanvas::OnDestroyed() {
    membership_.Leave();
}

CanvasProjection CanvasProjection::Of(const Camera& camera) {
    CanvasProjection p;
    p.viewFromWorld = camera.ViewMatrix();
    p.clipFromWorld = camera.ProjectionMatrix() * p.viewFromWorld;
    p.cameraPixels = camera.pixelSize();
    p.nearClip = camera.nearClipPlane;
    p.tanHalfFov = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return p;
}

bool WorldCanvas::ScreenRect(const Camera& camera, Vec2 screenSize, Rect& out, float& scale) const {
    return ScreenRect(CanvasProjection::Of(camera), screenSize, out, scale);
}

bool WorldCanvas::ScreenRect(const CanvasProjection& camera, Vec2 screenSize, Rect& out,
                             float& scale) const {
    const Vec4 anchor(node()->position() + offset, 1.0f);
    const Vec4 clip = camera.clipFromWorld * anchor;
    const float depth = (camera.viewFromWorld * anchor).z;
    // View z grows away from the camera. Returning here leaves out and scale as the caller had
    // them.
    if (depth <= camera.nearClip) return false;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 centre((clip.x / w * 0.5f + 0.5f) * camera.cameraPixels.x,
                      (clip.y / w * 0.5f + 0.5f) * camera.cameraPixels.y);
    // The pixels one world unit spans at this depth, from the vertical field of view.
    const float pixelsPerUnit = screenSize.y / (2.0f * depth * camera.tanHalfFov);
    // With a screen 1000 pixels high, depth 10 and tanHalfFov 0.5, a unit spans 100 pixels; a
    // canvas 200 wide and 1.2 units across gets scale 0.6, so 200 by 40 becomes 120 by 24. The
    // floor of 1 keeps a zero width from dividing by zero.
    scale = worldWidth * pixelsPerUnit / std::max(size.x, 1.0f);
    const Vec2 pixels = size * scale;
    const Vec2 c(centre.x, screenSize.y - centre.y);
    out.min = c - pixels * 0.5f;
    out.max = c + pixels * 0.5f;
    return true;
}

}  // namespace gf
