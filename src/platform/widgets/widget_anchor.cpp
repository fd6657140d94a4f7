#include "platform/widgets/widget_anchor.h"

#include "platform/camera/camera.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/screen_point.h"

namespace gf {

void WidgetAnchor::Describe(TypeBuilder<WidgetAnchor>& t) {
    t.Field("widget", &WidgetAnchor::widget)
        .Field("distance", &WidgetAnchor::distance, {0.0f, 1000.0f})
        .Op("Place", &WidgetAnchor::Place);
}
GF_REGISTER(WidgetAnchor)

bool WidgetAnchor::Place() {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    Vec3 at;
    if (!WorldPointUnder(widget.get(), *cam, distance, engine(), at)) return false;
    node()->SetPositionAndRotation(at, cam->node()->rotation());
    return true;
}

void WidgetAnchor::OnFirstEnabled() {
    Place();
}

// After every frame step, so a camera moved by play code is followed in the same frame.
void WidgetAnchor::OnLateFrame() {
    Place();
}

}  // namespace gf
