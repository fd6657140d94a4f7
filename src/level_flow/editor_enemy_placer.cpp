/*
 * Lays out a node's children on a grid in child order, filling each column along z before stepping
 * along x.
 */
#include "level_flow/editor_enemy_placer.h"

#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void EditorEnemyPlacer::Describe(TypeBuilder<EditorEnemyPlacer>& t) {
    t.Field("spacing", &EditorEnemyPlacer::spacing, {0.0f, 100.0f})
        .Field("xCount", &EditorEnemyPlacer::xCount, {0.0f, 1000.0f})
        .Field("yCount", &EditorEnemyPlacer::yCount, {0.0f, 1000.0f})
        .Op("Place", &EditorEnemyPlacer::Place);
}
GF_REGISTER(EditorEnemyPlacer)

void EditorEnemyPlacer::Place() {
    const size_t count = node()->childCount();
    for (int32_t i = 0; i < xCount; ++i)
        for (int32_t j = 0; j < yCount; ++j) {
            // With yCount 3, i = 1 and j = 1 give child 4, which spacing 2 puts at (2, 0, 2).
            const auto index =
                static_cast<size_t>(i) * static_cast<size_t>(yCount) + static_cast<size_t>(j);
            // Cells beyond the last child stay empty, and children beyond the grid keep their
            // position.
            if (index < count)
                node()->child(index)->SetLocalPosition(
                    Vec3(spacing * float(i), 0.0f, spacing * float(j)));
        }
}

}  // namespace gf
