/*
 * Fills the win and the lose panel from what the caller hands over and keeps no copy of it. When
 * the instance is created, each upgrade place under both parents gets its picture, matched by
 * upgradeID against the upgrade assets. Later UpdateWinMenu or UpdateLoseMenu switches on the
 * places of the taken upgrades and writes the level, and the win menu adds three figures. Parents
 * and labels that are not set are skipped one by one, so a panel with fewer parts still fills the
 * rest.
 */
#include "ui/ui_win_lose_panel.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/codec.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/resources.h"
#include "platform/scene/node.h"
#include "platform/widgets/label.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"
#include "ui/ui_win_lose_upgrade_element.h"

namespace gf {
namespace {

// Places are looked up by id among all of the parent's, switched off ones included, so the
// panel's own layout decides where each upgrade shows, not the order they were taken in.
void ShowUpgrades(Node* parent, const std::vector<UpgradeID>& taken) {
    if (!parent) return;
    std::vector<UI_WinLoseUpgradeElement*> places;
    parent->GetComponentsInChildren(places, true);
    for (UpgradeID id : taken) {
        // The first place with the id wins if two share it. An id listed twice in `taken` just
        // switches the same place on again.
        UI_WinLoseUpgradeElement* place = nullptr;
        for (UI_WinLoseUpgradeElement* p : places)
            if (p->upgradeID == id) {
                place = p;
                break;
            }
        // An upgrade without a place is logged and skipped, so the ones after it still show.
        if (place) {
            place->node()->SetActive(true);
        } else {
            log::Error("result panel '{}': no upgrade place with upgradeID {}", parent->name(),
                       static_cast<int>(id));
        }
    }
}

void SetLevelText(Label* label) {
    // Level scenes are numbered by level in the build's list, so the index is the level.
    if (label)
        label->SetText(UI_WinLosePanel::Level +
                       std::to_string(Engine::Current().activeSceneIndex()));
}

}  // namespace

void UI_WinLosePanel::Describe(TypeBuilder<UI_WinLosePanel>& t) {
    t.Field("winUpgradeElementsParent", &UI_WinLosePanel::winUpgradeElementsParent)
        .Field("ingotsCollected", &UI_WinLosePanel::ingotsCollected)
        .Field("xpGained", &UI_WinLosePanel::xpGained)
        .Field("enemiesSlain", &UI_WinLosePanel::enemiesSlain)
        .Field("levelWonTxt", &UI_WinLosePanel::levelWonTxt)
        .Field("loseUpgradeElementsParent", &UI_WinLosePanel::loseUpgradeElementsParent)
        .Field("levelLostTxt", &UI_WinLosePanel::levelLostTxt)
        .Op("UpdateWinMenu", &UI_WinLosePanel::UpdateWinMenu)
        .Op("UpdateLoseMenu", &UI_WinLosePanel::UpdateLoseMenu);
}
GF_REGISTER(UI_WinLosePanel)

void UI_WinLosePanel::OnInstanceCreated() {
    const std::vector<Upgrade*> upgrades =
        engine().resources().LoadAll<Upgrade>(UpgradeHandler::UpgradesPath);
    // The assets are loaded once above and serve both panels. Pictures are set up here so that
    // showing a result later needs no search through the assets.
    for (Node* parent : {winUpgradeElementsParent.get(), loseUpgradeElementsParent.get()}) {
        if (!parent) continue;
        std::vector<UI_WinLoseUpgradeElement*> places;
        parent->GetComponentsInChildren(places, true);
        for (UI_WinLoseUpgradeElement* place : places) {
            const auto it =
                std::find_if(upgrades.begin(), upgrades.end(),
                             [place](const Upgrade* u) { return u->id == place->upgradeID; });
            // A place whose id matches no asset, or whose asset names no icon, keeps its look
            // without a picture, and its name label is not moved.
            if (it != upgrades.end() && !(*it)->icon.empty()) place->ShowIcon((*it)->icon);
        }
    }
}

std::string UI_WinLosePanel::Figure(int32_t count) {
    return std::to_string(count) + Mult;
}

// By value: an operation's arguments are read into values of its parameter types.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void UI_WinLosePanel::UpdateWinMenu(std::vector<UpgradeID> playerUpgrades, int32_t xp,
                                    int32_t ingots, int32_t enemies) {
    // Switches places on but none off, so ids left out of this call stay visible if an earlier
    // call showed them.
    ShowUpgrades(winUpgradeElementsParent.get(), playerUpgrades);
    SetLevelText(levelWonTxt.get());
    if (Label* l = ingotsCollected.get()) l->SetText(Figure(ingots));
    if (Label* l = enemiesSlain.get()) l->SetText(Figure(enemies));
    if (Label* l = xpGained.get()) l->SetText(Figure(xp));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
void UI_WinLosePanel::UpdateLoseMenu(std::vector<UpgradeID> playerUpgrades) {
    ShowUpgrades(loseUpgradeElementsParent.get(), playerUpgrades);
    SetLevelText(levelLostTxt.get());
}

}  // namespace gf
