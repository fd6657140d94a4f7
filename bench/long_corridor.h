// The longest level's shape, for the navigation and level-flow benchmarks: a "Ground" corridor
// 20 × 520 (the longest route's portal lies past z = 510) between two "Env/Blocker" walls, with a
// pillar every 12 units, alternating sides at the middle.
#pragma once

#include "platform/engine/engine.h"
#include "platform/layers/layer_table.h"
#include "platform/physics/collider_kinds.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf::bench {

inline constexpr float kCorridorWidth = 20.0f;
inline constexpr float kCorridorLength = 520.0f;

inline Node* PlaceBox(Engine& e, const char* name, const char* layer, Vec3 at, Vec3 size) {
    Node* n = e.scene().CreateNode(name);
    n->layer = e.layers().NameToLayer(layer);
    n->SetPosition(at);
    n->AddComponent<BoxCollider>()->size = size;
    return n;
}

inline void BuildLongCorridor(Engine& e) {
    const float w = kCorridorWidth, l = kCorridorLength;
    PlaceBox(e, "Ground", "Ground", Vec3(0, -0.5f, l * 0.5f), Vec3(w, 1, l));
    for (float side : {-1.0f, 1.0f})
        PlaceBox(e, "Wall", "Env/Blocker", Vec3(side * (w * 0.5f + 0.5f), 1, l * 0.5f),
                 Vec3(1, 2, l));
    for (float z = 10.0f; z < l; z += 12.0f)
        PlaceBox(e, "Pillar", "Env/Blocker", Vec3(z < l * 0.5f ? -6.0f : 6.0f, 1, z),
                 Vec3(1.5f, 2, 1.5f));
}

}  // namespace gf::bench
