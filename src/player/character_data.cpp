#include "player/character_data.h"

#include "framework/effect_cues.h"
#include "platform/camera/camera_impulse.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "player/player_brain.h"
#include "player/player_data.h"
#include "weapons/gun.h"
#include "weapons/gun_manager.h"

namespace gf {

void CharacterData::Describe(TypeBuilder<CharacterData>& t) {
    t.Field("playerData", &CharacterData::playerData)
        .Field("leftGun", &CharacterData::leftGun)
        .Field("rightGun", &CharacterData::rightGun)
        .Field("impulseSource", &CharacterData::impulseSource);
}
GF_REGISTER(CharacterData)

void CharacterData::OnFirstEnabled() {
    // The brain reads its data one frame after it is first enabled, so this runs first.
    if (PlayerBrain* brain = node()->GetComponentInParent<PlayerBrain>())
        brain->playerData = playerData;
    if (GunManager* guns = node()->GetComponentInParent<GunManager>())
        guns->UpdateGunManager(node(), leftGun.get(), rightGun.get());
    // A model without a source of its own leaves the manager's in place rather than none.
    if (impulseSource) cues::ImpulseSourceOffered().Raise(impulseSource.get());
}

}  // namespace gf
