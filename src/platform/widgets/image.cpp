/*
 * Paints a sprite or plain colour whole, as a bar growing from the left, or as a radial fill, then
 * an optional outline. SetFillAmount clamps what it stores, and Draw clamps again because the
 * public field can also be set directly. The outline follows the full rectangle, not the filled
 * part, so an empty bar still shows its frame.
 */
#include "platform/widgets/image.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"
#include "platform/widgets/ui_painter.h"

namespace gf {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Inherit<Widget>()
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("outline", &Image::outline)
        .Field("outlineColor", &Image::outlineColor)
        .Op("SetFillAmount", &Image::SetFillAmount);
}
GF_REGISTER(Image)

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(UiPainter& painter) {
    const float s = state().scale;
    const float radius = cornerRadius * s;
    Rect r = rect();
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillMethod) {
        case FillMethod::None:
            if (sprite.empty())
                painter.FillRect(r, color, radius);
            else
                painter.Sprite(sprite, r, color, Vec2(1.0f), radius);
            break;
        case FillMethod::Horizontal: {
            // Leaves only the switch, so the outline below is still drawn.
            if (amount <= 0.0f) break;
            // At 0.25 a 400 pixel wide bar ends 100 pixels from its left edge.
            r.max.x = r.min.x + r.size().x * amount;
            // Keep the rounded end round while the bar is shorter than its corners.
            const float rr = std::min(radius, 0.5f * r.size().x);
            if (sprite.empty())
                painter.FillRect(r, color, rr);
            else
                painter.Sprite(sprite, r, color, Vec2(amount, 1.0f), rr);
            break;
        }
        case FillMethod::Radial:
            painter.FillRadial(r, amount, color);
            break;
    }
    if (outline > 0.0f) {
        if (fillMethod == FillMethod::Radial) {
            const Rect full = rect();
            // The shorter side sets the ring: a 120 by 80 rectangle gives a radius of 40.
            painter.StrokeCircle(full.centre(), 0.5f * std::min(full.size().x, full.size().y),
                                 outlineColor, outline * s);
        } else {
            painter.StrokeRect(rect(), outlineColor, radius, outline * s);
        }
    }
}

}  // namespace gf
