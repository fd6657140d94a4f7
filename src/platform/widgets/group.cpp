/*
 * Registers the group's settings and paints its background, skipping the fill when the
 * background's own alpha is zero; the corner radius is scaled from reference pixels like other
 * widget sizes.
 */
#include "platform/widgets/group.h"

#include "platform/reflect/type_builder.h"
#include "platform/widgets/ui_painter.h"

namespace gf {

void Group::Describe(TypeBuilder<Group>& t) {
    t.Inherit<Widget>()
        .Field("alpha", &Group::alpha)
        .Field("interactable", &Group::interactable)
        .Field("blocksTouches", &Group::blocksTouches)
        .Field("background", &Group::background)
        .Field("cornerRadius", &Group::cornerRadius);
}
GF_REGISTER(Group)

void Group::Draw(UiPainter& painter) {
    if (background.a > 0.0f) painter.FillRect(rect(), background, cornerRadius * state().scale);
}

}  // namespace gf
