#include "progression/upgrade_handler.h"

#include <algorithm>

#include "platform/reflect/type_builder.h"

namespace gf {

void UpgradeHandler::Describe(TypeBuilder<UpgradeHandler>& t) {
    t.State("playerUpgradeIds", &UpgradeHandler::playerUpgradeIds)
        .Op("GetPlayerUpgrades", &UpgradeHandler::GetPlayerUpgrades)
        .Op("RecordPlayerUpgrade", &UpgradeHandler::RecordPlayerUpgrade);
}
GF_REGISTER(UpgradeHandler)

void UpgradeHandler::RecordPlayerUpgrade(UpgradeID id) {
    if (std::find(playerUpgradeIds.begin(), playerUpgradeIds.end(), id) == playerUpgradeIds.end())
        playerUpgradeIds.push_back(id);
}

}  // namespace gf
