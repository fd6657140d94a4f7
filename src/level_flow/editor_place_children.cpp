/*
 * Sets a node's children in a row along local x, kSpacing apart in child order, with the first at
 * the parent's origin.
 */
#include "level_flow/editor_place_children.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void EditorPlaceChildren::Describe(TypeBuilder<EditorPlaceChildren>& t) {
    t.Op("Place", &EditorPlaceChildren::Place);
}
GF_REGISTER(EditorPlaceChildren)

void EditorPlaceChildren::Place() {
    for (size_t n = 0; n < node()->childCount(); ++n)
        node()->child(n)->SetLocalPosition(Vec3(kSpacing * float(n), 0.0f, 0.0f));
}

}  // namespace gf
