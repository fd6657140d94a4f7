// A flat arrow drawn where its node stands on the screen, for markers that move every frame (an
// off-screen pointer), which anchors cannot follow. The node's world position is a screen point
// in pixels (origin at the bottom left, y up, as the camera's screen points); its world rotation
// turns the arrow and its world scale sizes it. The arrow points along the node's +x; `size` is
// its length and width in reference pixels. The widget's laid-out rectangle is not used.
#pragma once

#include <array>

#include "platform/widgets/widget.h"

namespace gf {

class ScreenArrow final : public Widget {
    GF_TYPE(ScreenArrow)

public:
    static void Describe(TypeBuilder<ScreenArrow>& t);

    Color color{1.0f};
    /// Reference pixels; 0 draws no outline.
    float outline = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Length of the head along the arrow, as a fraction of `size.x`.
    float headLength = 0.5f;
    /// Width of the shaft, as a fraction of `size.y`.
    float shaftWidth = 0.45f;

    /// The head (three points: tip first) and the shaft (four) in screen pixels, y down, on a
    /// screen `screenHeight` pixels tall with `pixelsPerReference` screen pixels per reference
    /// pixel.
    void Shape(float screenHeight, float pixelsPerReference, std::array<Vec2, 3>& head,
               std::array<Vec2, 4>& shaft) const;
    void Draw(UiPainter& painter) override;
};

}  // namespace gf
