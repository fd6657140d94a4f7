// A group of widgets: everything under its node fades with `alpha`, stops taking touches when
// `interactable` is off, and a group that `blocksTouches` swallows every touch on its rectangle
// (a modal panel), so nothing drawn under it, the joystick included, gets them.
#pragma once

#include "platform/widgets/widget.h"

namespace gf {

class Group final : public Widget {
    GF_TYPE(Group)

public:
    static void Describe(TypeBuilder<Group>& t);

    /// 0..1, multiplies the group's own and every descendant's opacity.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksTouches = false;
    /// A fill behind the group's children; transparent draws nothing.
    Color background{0.0f, 0.0f, 0.0f, 0.0f};
    float cornerRadius = 0.0f;

    bool TakesTouch() const override { return blocksTouches; }
    void Draw(UiPainter& painter) override;
};

}  // namespace gf
