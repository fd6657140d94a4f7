// A layout aid for building levels: whenever it is enabled it lines its children up along x,
// child n at (5 × n, 0, 0). It takes no part in play.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class EditorPlaceChildren final : public Component {
    GF_TYPE(EditorPlaceChildren)

public:
    static void Describe(TypeBuilder<EditorPlaceChildren>& t);
    void OnEnabled() override { Place(); }
    void Place();

    static constexpr float kSpacing = 5.0f;
};

}  // namespace gf
