// Puts a power-up the player has just earned on the strip: the strip's lap grows by 5 seconds,
// every slot is emptied, and the icons are laid out again, the new one on the slot nearest the
// cast mark that is still far enough from it, the older ones spread evenly behind it.
#pragma once

#include <vector>

#include "framework/upgrade_id.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class UI_PowerUp;

class UI_PowerUpsManager final : public Singleton<UI_PowerUpsManager> {
    GF_TYPE(UI_PowerUpsManager)

public:
    static void Describe(TypeBuilder<UI_PowerUpsManager>& t);

    /// One icon per power-up type (setting).
    std::vector<Handle<UI_PowerUp>> allUiPowerUps;
    /// Power-ups earned so far.
    int lastActivePowerUpIndex = 0;

    /// The player took the power-up upgrade `upgradeID` for the first time.
    void ActivateNewPowerUp(UpgradeID upgradeID);
};

}  // namespace gf
