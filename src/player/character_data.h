// On each character model: hands the model's stats asset to the hero's brain and its guns to the
// gun manager, and its camera-shake source to the effects manager, when the model becomes the
// active hero (only the active model is ever enabled).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace gf {

template <class T>
class TypeBuilder;
class PlayerData;
class Gun;
class CameraImpulseSource;

class CharacterData final : public Component {
    GF_TYPE(CharacterData)

public:
    static void Describe(TypeBuilder<CharacterData>& t);

    /// This model's asset; required.
    PlayerData* playerData = nullptr;
    /// The guns in the model's hands; empty for mace characters.
    Handle<Gun> leftGun;
    Handle<Gun> rightGun;
    /// The camera-shake source this model gives the effects manager; none keeps the manager's.
    Handle<CameraImpulseSource> impulseSource;

    void OnFirstEnabled() override;
};

}  // namespace gf
