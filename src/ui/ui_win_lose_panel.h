// Fills the result panels: the level, the upgrades taken this level (each place with its
// picture) and, on a win, the round's figures. Upgrade places are only ever switched on, so a
// second loss after a revive keeps the first loss's upgrades and adds the new ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Label;

class UI_WinLosePanel final : public Singleton<UI_WinLosePanel> {
    GF_TYPE(UI_WinLosePanel)

public:
    static void Describe(TypeBuilder<UI_WinLosePanel>& t);

    static constexpr const char* Mult = "x";
    static constexpr const char* Level = "Level ";

    /// A figure as the panels show it: 7 reads "7x".
    static std::string Figure(int32_t count);

    void UpdateWinMenu(std::vector<UpgradeID> playerUpgrades, int32_t xp, int32_t ingots,
                       int32_t enemies);
    void UpdateLoseMenu(std::vector<UpgradeID> playerUpgrades);

    Handle<Node> winUpgradeElementsParent;
    Handle<Label> ingotsCollected;
    Handle<Label> xpGained;
    Handle<Label> enemiesSlain;
    Handle<Label> levelWonTxt;
    Handle<Node> loseUpgradeElementsParent;
    Handle<Label> levelLostTxt;

protected:
    /// Gives every upgrade place of both panels its upgrade's picture, from the upgrade assets.
    void OnInstanceCreated() override;
};

}  // namespace gf
