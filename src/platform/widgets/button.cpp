/*
 * Turns touches into clicks and paints the button. The touch handlers keep two flags: held_ lasts
 * from down to up, while pressed_ follows whether the finger is over the rectangle and gives the
 * sunken look. A release inside ends in Click, which raises the event first and then makes the
 * content's calls. Draw reads pressed_ and keeps the parsed caption between frames.
 */
#include "platform/widgets/button.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/ui_painter.h"

namespace gf {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Inherit<Widget>()
        .Field("interactable", &Button::interactable)
        .Field("label", &Button::label)
        .Field("fontSize", &Button::fontSize)
        .Field("color", &Button::color)
        .Field("labelColor", &Button::labelColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("cornerRadius", &Button::cornerRadius)
        .Field("onClickCalls", &Button::onClickCalls)
        .Signal("onClick", &Button::onClick)
        .State("pressed", &Button::pressed)
        .Op("Click", &Button::Click);
}
GF_REGISTER(Button)

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Raise();
    InvokeWidgetCalls(onClickCalls, node()->Path());
}

void Button::OnTouchDown(Vec2) {
    held_ = true;
    pressed_ = true;
}

void Button::OnTouchMove(Vec2 pixel) {
    pressed_ = held_ && rect().Contains(pixel);
}

void Button::OnTouchUp(Vec2, bool inside) {
    const bool click = held_ && inside;
    // Cleared before Click, so a listener already sees the button released.
    held_ = pressed_ = false;
    if (click) Click();
}

void Button::Draw(UiPainter& painter) {
    const float s = state().scale;
    const bool live = interactable && state().interactable;
    Color face = live ? color : disabledColor;
    Rect r = rect();
    if (pressed_) {
        face = Color(Vec3(face) * 0.8f, face.a);
        // Each side moves in by 3%, so a 200 by 100 button is drawn 188 by 94 while pressed.
        const Vec2 inset = r.size() * 0.03f;
        r.min += inset;
        r.max -= inset;
    }
    const float radius = std::min(cornerRadius * s, 0.5f * std::min(r.size().x, r.size().y));
    // A darker lip under the face gives the button depth without a texture.
    Rect lip = r;
    lip.min.y += 8.0f * s;
    lip.max.y += 8.0f * s;
    if (!pressed_) painter.FillRect(lip, Color(Vec3(face) * 0.62f, face.a), radius);
    painter.FillRect(r, face, radius);
    painter.StrokeRect(r, Color(1.0f, 1.0f, 1.0f, 0.35f), radius, 3.0f * s);
    if (!label.empty()) {
        const Color c = live ? labelColor : Color(0.95f, 0.95f, 0.95f, 1.0f);
        // The runs carry their colour, so switching between live and disabled needs a new parse
        // even when the text is the same.
        if (label != parsedLabel_ || c != parsedColor_) {
            ParseRichText(label, c, runs_);
            parsedLabel_ = label;
            parsedColor_ = c;
        }
        painter.Text(runs_, r, fontSize * s, TextAlign::Centre, true);
    }
}

}  // namespace gf
