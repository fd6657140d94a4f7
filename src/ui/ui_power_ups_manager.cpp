/*
 * Answers the cue for an earned power-up by putting its icon on the strip. The listener is
 * registered during static initialisation and passes the upgrade to ActivateNewPowerUp. That
 * raises the count, resets the strip for it, turns the upgrade into a power-up through the pool,
 * and hands the matching icon to the placement.
 */
#include "ui/ui_power_ups_manager.h"

#include "framework/effect_cues.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "powerups/power_up_names.h"
#include "powerups/pu_pool.h"
#include "ui/ui_power_up.h"
#include "ui/ui_power_up_placement.h"

namespace gf {

void UI_PowerUpsManager::Describe(TypeBuilder<UI_PowerUpsManager>& t) {
    t.Field("allUiPowerUps", &UI_PowerUpsManager::allUiPowerUps)
        .State("lastActivePowerUpIndex", &UI_PowerUpsManager::lastActivePowerUpIndex)
        .Op("ActivateNewPowerUp", &UI_PowerUpsManager::ActivateNewPowerUp);
}
GF_REGISTER(UI_PowerUpsManager)

void UI_PowerUpsManager::ActivateNewPowerUp(UpgradeID upgradeID) {
    // Raised first because the lap must include the new power-up: the second one gives 2 × 5 = 10
    // s.
    lastActivePowerUpIndex += 1;
    UI_PowerUp_Placement* placement = UI_PowerUp_Placement::Existing();
    if (!placement) {
        log::Error("UI_PowerUpsManager: the scene has no UI_PowerUp_Placement");
        return;
    }
    // Must come before the icon is placed, or the slot just chosen would be emptied along with the
    // others.
    placement->ResetPlaceHolders(lastActivePowerUpIndex);
    const PU_Pool* pool = PU_Pool::Existing();
    const PowerUpType::PowerUp id = pool ? pool->GetPowerUp(upgradeID) : PowerUpType::PowerUp::None;
    UI_PowerUp* icon = nullptr;
    for (const Handle<UI_PowerUp>& candidate : allUiPowerUps) {
        UI_PowerUp* c = candidate.get();
        if (c && c->powerUp == id) {
            icon = c;
            break;
        }
    }
    // The second test matters when an icon in the list has None as its own type: it would match an
    // upgrade that has no power-up.
    if (!icon || id == PowerUpType::PowerUp::None) {
        log::Error("UI_PowerUpsManager: no icon for upgrade {}", UpgradeName(upgradeID));
        return;
    }
    placement->GetClosestPlaceHolderToMiddle(icon);
}

namespace {

// A scene without a strip (a test arena) has no manager to tell.
[[maybe_unused]] const bool kListening = [] {
    // Runs for its side effect while the program's statics are set up; the manager is handed in
    // when the cue plays, so none has to exist yet.
    cues::PlayOn<UI_PowerUpsManager>(
        cues::PowerUpEarned(),
        [](UI_PowerUpsManager& manager, UpgradeID id) { manager.ActivateNewPowerUp(id); });
    return true;
}();

}  // namespace
}  // namespace gf
