// The game's collision layers, looked up by name once, so no other code spells a layer name.
#pragma once

#include <cstdint>

#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class LayerTable;

/// A set of layers: bit n for layer number n.
using LayerMask = uint32_t;

class LayersMaskHandler final : public Singleton<LayersMaskHandler> {
    GF_TYPE(LayersMaskHandler)

public:
    static void Describe(TypeBuilder<LayersMaskHandler>& t);

    /// The layer names the game's content must define.
    static constexpr const char* kLayerNames[] = {
        "Projectile", "Env/Interactable", "Env/Blocker", "Env/Collect",  "Enemy",
        "Ground",     "Player",           "Player/Npc",  "Player/Shield"};

    int Projectile = -1;
    int Interactable = -1;
    LayerMask EnemyLayer = 0;
    LayerMask groundLayer = 0;
    LayerMask EnemyHitLayer = 0;
    LayerMask NonWalkableMask = 0;
    LayerMask CollectLayer = 0;

    /// Fills every field from a layer table.
    void Fill(const LayerTable& layers);

protected:
    void OnInstanceCreated() override;
};

}  // namespace gf
