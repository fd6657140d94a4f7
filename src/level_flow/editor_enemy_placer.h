// A layout aid for building levels: whenever it is enabled it sets its children out on a grid,
// `xCount` columns along x by `yCount` rows along z, `spacing` apart (child i × yCount + j at
// (spacing × i, 0, spacing × j)). It takes no part in play.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class EditorEnemyPlacer final : public Component {
    GF_TYPE(EditorEnemyPlacer)

public:
    static void Describe(TypeBuilder<EditorEnemyPlacer>& t);
    void OnEnabled() override { Place(); }
    void Place();

    float spacing = 2.0f;
    int32_t xCount = 1;
    int32_t yCount = 1;
};

}  // namespace gf
