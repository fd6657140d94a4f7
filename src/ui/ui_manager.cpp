#include "ui/ui_manager.h"

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void UI_Manager::Describe(TypeBuilder<UI_Manager>& t) {
    t.Field("joystick", &UI_Manager::joystick)
        .Field("hud", &UI_Manager::hud)
        .Field("winPanel", &UI_Manager::winPanel)
        .Field("losePanel", &UI_Manager::losePanel)
        .Signal("onSettingsPanelClosed", &UI_Manager::onSettingsPanelClosed)
        .Op("OpenResultPanel", &UI_Manager::OpenResultPanel);
}
GF_REGISTER(UI_Manager)

// By value: an operation's arguments are read into values of its parameter types.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void UI_Manager::OpenResultPanel(bool win, std::vector<UpgradeID> playerUpgrades,
                                 int32_t enemiesSlain, int32_t xpGained, int32_t ingotsCollected) {
    if (Node* n = joystick.get()) n->SetActive(false);
    if (Node* n = hud.get()) n->SetActive(false);
    if (Node* panel = (win ? winPanel : losePanel).get()) panel->SetActive(true);
    log::Info("result panel: {} (upgrades {}, enemies {}, xp {}, ingots {})", win ? "won" : "lost",
              playerUpgrades.size(), enemiesSlain, xpGained, ingotsCollected);
}

}  // namespace gf
