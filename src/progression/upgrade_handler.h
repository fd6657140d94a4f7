// Draws the upgrade offers and applies the player's choice; remembers what was taken this level.
//
// Progression sits below the hero, the power-ups and the HUD, so the choice reaches them as
// events: a stat upgrade for the hero's stats, a second pick of an owned power-up for the
// power-up pool, and the cues that put a new power-up on the strip and close the choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/events/event.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Upgrade;

class UpgradeHandler final : public Singleton<UpgradeHandler> {
    GF_TYPE(UpgradeHandler)

public:
    static void Describe(TypeBuilder<UpgradeHandler>& t);

    /// One card of an offer: the upgrade and the level its label shows (-1: a new upgrade).
    struct Offer {
        const Upgrade* upgrade = nullptr;
        int32_t lvl = -1;
    };

    /// Draws the next offer's three cards and advances the offer count; the HUD fills its
    /// cards with them.
    std::array<Offer, 3> AssignNewUpgrades();
    /// A card was tapped.
    void OnUpgradeSelectedByPlayer(UpgradeID upgradeID);

    /// The ids taken this level, each once, in order of first pick.
    std::vector<UpgradeID> GetPlayerUpgrades() const { return playerUpgradeIds; }
    /// Records a taken upgrade (once per id).
    void RecordPlayerUpgrade(UpgradeID id);

    /// A stat upgrade taken: the hero applies it to his current stats.
    Event<UpgradeID> onStatUpgradeTaken;
    /// An owned power-up picked again: the pool strengthens it by one step.
    Event<UpgradeID> onPowerUpStrengthened;

    std::vector<UpgradeID> playerUpgradeIds;
};

}  // namespace gf
