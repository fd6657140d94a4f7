// Draws the upgrade offers and applies the player's choice; remembers what was taken this level.
#pragma once

#include <vector>

#include "framework/upgrade_id.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;

class UpgradeHandler final : public Singleton<UpgradeHandler> {
    GF_TYPE(UpgradeHandler)

public:
    static void Describe(TypeBuilder<UpgradeHandler>& t);

    /// The ids taken this level, each once, in order of first pick.
    std::vector<UpgradeID> GetPlayerUpgrades() const { return playerUpgradeIds; }
    /// Records a taken upgrade (once per id).
    void RecordPlayerUpgrade(UpgradeID id);

    std::vector<UpgradeID> playerUpgradeIds;
};

}  // namespace gf
