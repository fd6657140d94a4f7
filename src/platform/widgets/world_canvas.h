// A canvas in the world: the widgets under this node are laid out in a `size` rectangle (canvas
// pixels) that is drawn over the node's position, `worldWidth` world units wide, always facing
// the screen — health bars over enemies and the hero. Hidden while the node is behind the camera.
#pragma once

#include "platform/scene/component_list.h"
#include "platform/widgets/widget.h"

namespace gf {

class Camera;

/// What placing canvases needs from a camera, worked out once for all of a frame's canvases.
struct CanvasProjection {
    Mat4 clipFromWorld{1.0f};
    Mat4 viewFromWorld{1.0f};
    Vec2 cameraPixels{0.0f};
    float nearClip = 0.0f;
    float tanHalfFov = 1.0f;

    static CanvasProjection Of(const Camera& camera);
};

class WorldCanvas final : public Component {
    GF_TYPE(WorldCanvas)

public:
    static void Describe(TypeBuilder<WorldCanvas>& t);
    // On the widget system's list from creation to destruction, enabled or not: a disabled
    // canvas still hides its widgets.
    void OnCreated() override;
    void OnDestroyed() override;

    Vec2 size{200.0f, 40.0f};
    float worldWidth = 1.2f;
    /// World offset from the node (above a head, say).
    Vec3 offset{0.0f, 0.0f, 0.0f};

    /// The rectangle on screen (pixels, y down) and pixels per canvas pixel; false when the
    /// canvas is behind `camera` and not drawn.
    bool ScreenRect(const Camera& camera, Vec2 screenSize, Rect& out, float& scale) const;
    bool ScreenRect(const CanvasProjection& camera, Vec2 screenSize, Rect& out, float& scale) const;

private:
    ListMembership<WorldCanvas> membership_;
};

}  // namespace gf
