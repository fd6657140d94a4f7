/*
 * Fills the layer fields from the engine's layer table when the singleton is created, and lists
 * them as reflected state.
 */
#include "framework/layers_mask_handler.h"

#include "platform/layers/layer_table.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void LayersMaskHandler::Describe(TypeBuilder<LayersMaskHandler>& t) {
    t.State("Projectile", &LayersMaskHandler::Projectile)
        .State("Interactable", &LayersMaskHandler::Interactable)
        .State("EnemyLayer", &LayersMaskHandler::EnemyLayer)
        .State("groundLayer", &LayersMaskHandler::groundLayer)
        .State("EnemyHitLayer", &LayersMaskHandler::EnemyHitLayer)
        .State("NonWalkableMask", &LayersMaskHandler::NonWalkableMask)
        .State("CollectLayer", &LayersMaskHandler::CollectLayer);
}
GF_REGISTER(LayersMaskHandler)

void LayersMaskHandler::OnInstanceCreated() {
    Fill(engine().layers());
}

void LayersMaskHandler::Fill(const LayerTable& layers) {
    // These two are layer numbers, the fields below are bit sets: layer number 3 matches mask 1 <<
    // 3 = 8, so the two kinds must not be compared directly.
    Projectile = layers.NameToLayer("Projectile");
    Interactable = layers.NameToLayer("Env/Interactable");
    EnemyLayer = layers.GetMask({"Enemy"});
    groundLayer = layers.GetMask({"Ground"});
    EnemyHitLayer = layers.GetMask({"Player", "Player/Npc", "Player/Shield"});
    // Interactable objects are in this mask too, so the layer is kept both as a number and as a
    // bit.
    NonWalkableMask = layers.GetMask({"Env/Interactable", "Env/Blocker"});
    CollectLayer = layers.GetMask({"Env/Collect"});
}

}  // namespace gf
