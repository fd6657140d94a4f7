/*
 * Draws an arrow as a triangular head and a four-cornered shaft, both placed by the node's
 * transform, so turning the node turns the arrow. Shape works out the corners around the node's
 * origin with the tip along local +x, and Draw passes them to the painter.
 */
#include "platform/widgets/screen_arrow.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/widgets/ui_painter.h"

namespace gf {

void ScreenArrow::Describe(TypeBuilder<ScreenArrow>& t) {
    t.Inherit<Widget>()
        .Field("color", &ScreenArrow::color)
        .Field("outline", &ScreenArrow::outline, {0.0f, 100.0f})
        .Field("outlineColor", &ScreenArrow::outlineColor)
        .Field("headLength", &ScreenArrow::headLength, {0.0f, 1.0f})
        .Field("shaftWidth", &ScreenArrow::shaftWidth, {0.0f, 1.0f});
}
GF_REGISTER(ScreenArrow)

void ScreenArrow::Shape(float screenHeight, float pixelsPerReference, std::array<Vec2, 3>& head,
                        std::array<Vec2, 4>& shaft) const {
    const float length = size.x * pixelsPerReference;
    const float width = size.y * pixelsPerReference;
    const float tip = 0.5f * length;
    // With a length of 200 and headLength 0.3, the tip is at 100 and the neck at 40, where head
    // and shaft meet.
    const float neck = tip - std::clamp(headLength, 0.0f, 1.0f) * length;
    const float half = 0.5f * width;
    const float shaftHalf = 0.5f * std::clamp(shaftWidth, 0.0f, 1.0f) * width;
    const Mat4& toScreen = node()->localToWorld();
    auto place = [&](float x, float y) {
        const Vec4 p = toScreen * Vec4(x, y, 0.0f, 1.0f);
        // Flips y, which runs up in the node's space and down on the screen: 300 on a 1000 pixel
        // high screen becomes 700.
        return Vec2(p.x, screenHeight - p.y);
    };
    head = {place(tip, 0.0f), place(neck, half), place(neck, -half)};
    shaft = {place(-tip, shaftHalf), place(neck, shaftHalf), place(neck, -shaftHalf),
             place(-tip, -shaftHalf)};
}

void ScreenArrow::Draw(UiPainter& painter) {
    std::array<Vec2, 3> head;
    std::array<Vec2, 4> shaft;
    Shape(engine().screenSize().y, state().scale, head, shaft);
    if (outline > 0.0f) {
        const float thickness = 2.0f * outline * state().scale;
        // Both strokes come before both fills, so a solid colour covers the outline where head and
        // shaft join.
        painter.StrokePolygon(head.data(), 3, outlineColor, thickness);
        painter.StrokePolygon(shaft.data(), 4, outlineColor, thickness);
    }
    painter.FillConvex(shaft.data(), 4, color);
    painter.FillConvex(head.data(), 3, color);
}

}  // namespace gf
