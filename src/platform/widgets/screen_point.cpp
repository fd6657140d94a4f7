#include "platform/widgets/screen_point.h"

#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/scene/node.h"
#include "platform/widgets/widget.h"
#include "platform/widgets/widget_system.h"

namespace gf {

bool ScreenPositionOf(const Node& uiPoint, Engine& engine, Vec2& out) {
    const Widget* widget = uiPoint.GetComponent<Widget>();
    if (!widget) {
        out = Vec2(uiPoint.position());
        return true;
    }
    const Vec2 screen = engine.screenSize();
    // Widgets are laid out in the input phase; a point asked for while the level is still
    // being built (the xp point, made at creation) lays the screen out first.
    if (widget->rect().size() == Vec2(0.0f))
        if (WidgetSystem* widgets = engine.GetSystem<WidgetSystem>())
            widgets->Layout(engine.scene(), screen);
    const Rect& r = widget->rect();
    if (r.size() == Vec2(0.0f)) return false;
    const Vec2 pivot = r.min + widget->pivot * r.size();
    out = Vec2(pivot.x, screen.y - pivot.y);
    return true;
}

bool WorldPointUnder(const Node* uiPoint, const Camera& camera, float distance, Engine& engine,
                     Vec3& out) {
    Vec2 screen = camera.pixelSize() * 0.5f;
    if (uiPoint && !ScreenPositionOf(*uiPoint, engine, screen)) return false;
    out = camera.ScreenPointToRay(screen).GetPoint(distance);
    return true;
}

}  // namespace gf
