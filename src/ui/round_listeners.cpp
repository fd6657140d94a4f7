// What the panels take from play: the power-up strip slowed during a release jump, the upgrade
// choice opened and closed, and the result panel once the round is over, filled from the
// level's own counters.

#include <vector>

#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "level_flow/ai_manager.h"
#include "progression/ingots_controller.h"
#include "progression/upgrade_handler.h"
#include "progression/xp_progress.h"
#include "ui/ui_manager.h"
#include "ui/ui_power_up_placement.h"

namespace gf {
namespace {

void OpenResultPanel(bool win) {
    // Each reader belongs to the level scene; a scene built without one reports zero for it.
    const std::vector<UpgradeID> upgrades = UpgradeHandler::Existing()
                                                ? UpgradeHandler::Existing()->GetPlayerUpgrades()
                                                : std::vector<UpgradeID>{};
    const int slain = Ai_Manager::Existing() ? Ai_Manager::Existing()->GetEnemiesSlainCount() : 0;
    const int xp = XpProgress::Existing() ? XpProgress::Existing()->GetTotalXpGained() : 0;
    const int ingots =
        IngotsController::Existing() ? IngotsController::Existing()->collectedIngotsCount : 0;
    UI_Manager::Instance()->OpenResultPanel(win, upgrades, slain, xp, ingots);
}

[[maybe_unused]] const bool kListening = [] {
    GameEvents::ResultDue().AddListener(&OpenResultPanel);
    cues::PlayOn<UI_Manager>(cues::UpgradeChoice(),
                             [](UI_Manager& ui, bool due) { ui.RestrictUpgradePanel(due); });
    // A scene without a strip (a test arena, the shop) has no placement to tell.
    cues::PlayOn<UI_PowerUp_Placement>(
        cues::PowerUpStripSlowed(),
        [](UI_PowerUp_Placement& strip, bool slow) { strip.ControlPowerUpsCycle(slow); });
    return true;
}();

}  // namespace
}  // namespace gf
