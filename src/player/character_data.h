// On each character model: hands the model's stats asset to the hero's brain when the model
// becomes the active hero (only the active model is ever enabled).
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
class PlayerData;

class CharacterData final : public Component {
    GF_TYPE(CharacterData)

public:
    static void Describe(TypeBuilder<CharacterData>& t);

    /// This model's asset; required.
    PlayerData* playerData = nullptr;

    void OnFirstEnabled() override;
};

}  // namespace gf
