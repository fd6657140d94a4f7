#include "platform/widgets/world_canvas.h"

#include "platform/camera/camera.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void WorldCanvas::Describe(TypeBuilder<WorldCanvas>& t) {
    t.Field("size", &WorldCanvas::size)
        .Field("worldWidth", &WorldCanvas::worldWidth)
        .Field("offset", &WorldCanvas::offset);
}
GF_REGISTER(WorldCanvas)

bool WorldCanvas::ScreenRect(const Camera& camera, Vec2 screenSize, Rect& out, float& scale) const {
    const Vec3 anchor = node()->position() + offset;
    const Vec3 centre = camera.WorldToScreenPoint(anchor);
    if (centre.z <= camera.nearClipPlane) return false;
    // The pixels one world unit spans at this depth, from the vertical field of view.
    const float pixelsPerUnit =
        screenSize.y / (2.0f * centre.z * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    scale = worldWidth * pixelsPerUnit / std::max(size.x, 1.0f);
    const Vec2 pixels = size * scale;
    const Vec2 c(centre.x, screenSize.y - centre.y);
    out.min = c - pixels * 0.5f;
    out.max = c + pixels * 0.5f;
    return true;
}

}  // namespace gf
