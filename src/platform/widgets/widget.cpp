/*
 * Computes a widget's rectangle from its anchors and signs widgets in and out of the widget system
 * as they are enabled and disabled.
 */
#include "platform/widgets/widget.h"

#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/widgets/widget_system.h"

namespace gf {

Rect LayoutRect(const Rect& parent, float scale, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                Vec2 position, Vec2 size) {
    const Vec2 span = parent.size();
    const Vec2 aMin = parent.min + anchorMin * span;
    const Vec2 aMax = parent.min + anchorMax * span;
    // A negative size insets a stretched widget; the clamp stops it from turning inside out.
    const Vec2 pixels = glm::max(aMax - aMin + size * scale, Vec2(0.0f));
    // With the default anchors, pivot and size on a 1080×1920 parent at scale 1, the pivot lands
    // at (540, 960) and the rectangle starts at (440, 910).
    const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + position * scale;
    Rect r;
    r.min = pivotPoint - pixels * pivot;
    r.max = r.min + pixels;
    return r;
}

void Widget::OnEnabled() {
    system_ = engine().GetSystem<WidgetSystem>();
    membership_.Join(system_ ? &system_->widgetList() : nullptr, this);
    if (system_) system_->WidgetJoined(*this);
}

// Uses the system remembered by OnEnabled, so it tells the one that was joined.
void Widget::OnDisabled() {
    membership_.Leave();
    // The system outlives the scene and its widgets.
    if (system_) system_->WidgetLeft(*this);
}

void Widget::Describe(TypeBuilder<Widget>& t) {
    t.Field("anchorMin", &Widget::anchorMin)
        .Field("anchorMax", &Widget::anchorMax)
        .Field("pivot", &Widget::pivot)
        .Field("position", &Widget::position)
        .Field("size", &Widget::size);
}

}  // namespace gf
