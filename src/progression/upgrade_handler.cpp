#include "progression/upgrade_handler.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"

namespace gf {

void UpgradeHandler::Describe(TypeBuilder<UpgradeHandler>& t) {
    t.State("playerUpgradeIds", &UpgradeHandler::playerUpgradeIds)
        .Op("GetPlayerUpgrades", &UpgradeHandler::GetPlayerUpgrades)
        .Op("RecordPlayerUpgrade", &UpgradeHandler::RecordPlayerUpgrade)
        .Op("OnUpgradeSelectedByPlayer", &UpgradeHandler::OnUpgradeSelectedByPlayer);
}
GF_REGISTER(UpgradeHandler)

// The offers and the choice are being built with the cards; until then no offer is drawn.
std::array<UpgradeHandler::Offer, 3> UpgradeHandler::AssignNewUpgrades() {
    return {};
}

void UpgradeHandler::OnUpgradeSelectedByPlayer(UpgradeID id) {
    RecordPlayerUpgrade(id);
}

void UpgradeHandler::RecordPlayerUpgrade(UpgradeID id) {
    if (std::find(playerUpgradeIds.begin(), playerUpgradeIds.end(), id) == playerUpgradeIds.end())
        playerUpgradeIds.push_back(id);
}

}  // namespace gf
