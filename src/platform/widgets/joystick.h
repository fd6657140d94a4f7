// The on-screen joystick, floating: it appears where a finger goes down inside its zone (the
// widget's rectangle) and reads the finger's offset from there. Axes are in [-1, 1] with
// +vertical up the screen; the deflection (length of both) is clamped to 1. When no finger
// holds it, the arrow keys and WASD, or a game controller's left stick, drive the same axes.
// Touches reach it only when no interactable widget above took them.
#pragma once

#include <optional>

#include "platform/widgets/widget.h"

namespace gf {

class InputState;

class Joystick final : public Widget {
    GF_TYPE(Joystick)

public:
    static void Describe(TypeBuilder<Joystick>& t);

    /// Reference pixels the finger travels for a full deflection.
    float radius = 150.0f;
    float handleRadius = 64.0f;
    /// Where the idle joystick is drawn, as a fraction of the zone (0..1, y down).
    Vec2 restPosition{0.5f, 0.72f};
    /// Shows the picture; the axes work either way.
    bool visible = true;

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    Vec2 axes() const { return axes_; }
    bool held() const { return held_; }

    /// Holds the axes at `axes` (clamped to deflection 1) until cleared with nullopt, over
    /// keys and stick: the test driver's and the autoplay bot's thumb. A finger still wins.
    void SetScriptedAxes(std::optional<Vec2> axes);

    /// Keyboard and controller, when no finger holds it (called in the input phase).
    void ReadDevices(const InputState& input);

    void OnTouchDown(Vec2 pixel) override;
    void OnTouchMove(Vec2 pixel) override;
    void OnTouchUp(Vec2 pixel, bool inside) override;
    void Draw(UiPainter& painter) override;

    /// Screen pixels a finger travels for a full deflection.
    float radiusPixels() const;
    /// Where the idle joystick sits on the screen, pixels: where a thumb goes down to steer.
    Vec2 restPixel() const { return rect().min + rect().size() * restPosition; }

private:
    Vec2 axes_{0.0f};
    Vec2 centre_{0.0f};  // pixels, where the finger went down
    Vec2 handle_{0.0f};  // pixels
    bool held_ = false;
    std::optional<Vec2> scripted_;
};

}  // namespace gf
