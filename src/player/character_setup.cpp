#include "player/character_setup.h"

#include <algorithm>
#include <string>

#include "framework/effect_cues.h"
#include "framework/save_data.h"
#include "framework/transform_deep_child_extension.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "player/player_controller.h"
#include "powerups/pu_aa_whirl_wind.h"
#include "powerups/pu_whirl_damage_collider.h"

namespace gf {

void CharacterSetup::Describe(TypeBuilder<CharacterSetup>& t) {
    // The camera, the health bar and every look-up of the hero's body read the worn model in
    // their own setup: it must be switched on before theirs, wherever the hero is in the file.
    t.Setup(SetupOrder::Build)
        .Field("charactersParent", &CharacterSetup::charactersParent)
        .Field("whirlWindPower", &CharacterSetup::whirlWindPower)
        .State("selectedPlayerTransform", &CharacterSetup::selectedPlayerTransform)
        .Op("UpdatePlayer", &CharacterSetup::UpdatePlayer);
}
GF_REGISTER(CharacterSetup)

void CharacterSetup::OnFirstEnabled() {
    UpdatePlayer();
    Node* model = selectedPlayerTransform.get();
    PlayerBrain* brain = node()->GetComponent<PlayerBrain>();
    if (!model || !brain) return;
    brain->WispPoint = FindDeepChild(model, kWispPoint);
    brain->HoldingPoint = FindDeepChild(model, kHoldingPoint);
    brain->CastPoint = FindDeepChild(model, kCastPoint);
    Node* whirl = FindDeepChild(model, kWhirlTrail);
    if (PU_AA_WhirlWind* power = whirlWindPower.get(); power && whirl) {
        power->localToPlayerWhirlPoint = whirl;
        power->whirlDamageCollider = whirl->GetComponentInChildren<PU_Whirl_DamageCollider>(true);
    }
    if (whirl)
        cues::WhirlEffectOffered().Raise(whirl->GetComponentInChildren<ParticleSystem>(true));
}

void CharacterSetup::UpdatePlayer() {
    Node* parent = charactersParent.get();
    if (!parent || parent->childCount() == 0) return;
    SaveData* save = SaveData::Existing();
    size_t index = save ? static_cast<size_t>(std::max(0, save->GetCurrentEquipped())) : 0;
    // A saved id with no model (content that lost a character) must still give a hero.
    if (index >= parent->childCount()) index = 0;
    // The shop and the next launch read the id saved; it must be the one worn.
    if (save && static_cast<int>(index) != save->GetCurrentEquipped())
        save->SaveCurrentEquipped(static_cast<int>(index));
    for (Node* child : parent->children()) child->SetActive(false);
    Node* selected = parent->child(index);
    selected->SetActive(true);
    selected->tag = std::string(kPlayerTag);
    selectedPlayerTransform = selected;
    if (PlayerController* controller = node()->GetComponentInChildren<PlayerController>(true))
        controller->playerChild = selected;
}

}  // namespace gf
