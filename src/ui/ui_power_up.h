// The icon of one power-up type on the strip. It waits, hidden, until its power-up is earned;
// then it rides on a slot: re-parented under the slot's node, it moves and scales with it.
//
// Content: one per power-up type under the strip, switched off; its picture is the upgrade's
// sprite ("upgrade-" + the upgrade id's name) over a coloured disc, so it reads either way.
#pragma once

#include "framework/power_up_type.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
class UI_PowerUp_PlaceHolder;

class UI_PowerUp final : public Component {
    GF_TYPE(UI_PowerUp)

public:
    static void Describe(TypeBuilder<UI_PowerUp>& t);

    /// The power-up this icon shows (setting).
    PowerUpType::PowerUp powerUp = PowerUpType::PowerUp::None;

    /// Registers the power-up on `placeHolder` and puts the icon on it, centred, unscaled.
    void ChangePlacement(UI_PowerUp_PlaceHolder* placeHolder);
};

}  // namespace gf
