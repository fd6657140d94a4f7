/*
 * Resolves the axes from a held finger first, then scripted axes, then keys or the controller's
 * stick. OnTouchDown fixes the centre, OnTouchMove measures from it, and OnTouchUp zeroes the axes
 * until ReadDevices next fills them. Each source passes through ClampToUnit, and Draw shows the
 * handle where the axes put it.
 */
#include "platform/widgets/joystick.h"

#include "platform/input/input_state.h"
#include "platform/reflect/type_builder.h"
#include "platform/widgets/ui_painter.h"

namespace gf {
namespace {

Vec2 ClampToUnit(Vec2 v) {
    const float len = glm::length(v);
    // Shorter vectors keep their length, which allows partial deflection and avoids dividing by
    // zero; (3, 4) becomes (0.6, 0.8).
    return len > 1.0f ? v / len : v;
}

}  // namespace

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Inherit<Widget>()
        .Field("radius", &Joystick::radius)
        .Field("handleRadius", &Joystick::handleRadius)
        .Field("restPosition", &Joystick::restPosition)
        .Field("visible", &Joystick::visible)
        .State("Horizontal", &Joystick::Horizontal)
        .State("Vertical", &Joystick::Vertical)
        .State("held", &Joystick::held);
}
GF_REGISTER(Joystick)

float Joystick::radiusPixels() const {
    // At least one pixel, because OnTouchMove divides by it.
    return std::max(1.0f, radius * state().scale);
}

void Joystick::SetScriptedAxes(std::optional<Vec2> axes) {
    scripted_ = axes;
    // During a touch the value is only stored; it takes effect at the first ReadDevices after
    // release.
    if (!held_) axes_ = scripted_ ? ClampToUnit(*scripted_) : Vec2(0.0f);
}

void Joystick::ReadDevices(const InputState& input) {
    if (held_) return;
    if (scripted_) {
        axes_ = ClampToUnit(*scripted_);
        return;
    }
    const Vec2 keys = input.KeyboardAxes();
    // Keys replace the stick when either key axis is non-zero; the two are not added.
    axes_ = ClampToUnit(keys != Vec2(0.0f) ? keys : input.stick());
}

void Joystick::OnTouchDown(Vec2 pixel) {
    held_ = true;
    centre_ = handle_ = pixel;
    axes_ = Vec2(0.0f);
}

void Joystick::OnTouchMove(Vec2 pixel) {
    if (!held_) return;
    const Vec2 offset = (pixel - centre_) / radiusPixels();
    // Screen y runs down; the joystick's vertical axis runs up.
    axes_ = ClampToUnit(Vec2(offset.x, -offset.y));
    // Rebuilt from the clamped axes, so a finger 300 pixels away with a 150 pixel radius leaves
    // the handle 150 from the centre.
    handle_ = centre_ + Vec2(axes_.x, -axes_.y) * radiusPixels();
}

void Joystick::OnTouchUp(Vec2, bool) {
    held_ = false;
    axes_ = Vec2(0.0f);
}

void Joystick::Draw(UiPainter& painter) {
    if (!visible) return;
    const float s = state().scale;
    const Vec2 rest = restPixel();
    const Vec2 centre = held_ ? centre_ : rest;
    const Vec2 handle = held_ ? handle_ : rest + Vec2(axes_.x, -axes_.y) * radiusPixels();
    const float ring = radiusPixels();
    const float alpha = held_ || axes_ != Vec2(0.0f) ? 1.0f : 0.55f;
    painter.FillCircle(centre, ring, Color(0.05f, 0.08f, 0.15f, 0.28f * alpha));
    painter.StrokeCircle(centre, ring, Color(1.0f, 1.0f, 1.0f, 0.75f * alpha), 6.0f * s);
    painter.FillCircle(handle + Vec2(0.0f, 6.0f * s), handleRadius * s,
                       Color(0.0f, 0.0f, 0.0f, 0.2f * alpha));
    painter.FillCircle(handle, handleRadius * s, Color(1.0f, 1.0f, 1.0f, 0.95f * alpha));
    painter.StrokeCircle(handle, handleRadius * s, Color(0.18f, 0.55f, 0.95f, alpha), 5.0f * s);
}

}  // namespace gf
