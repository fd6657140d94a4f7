// Draws the upgrade offers and applies the player's choice; remembers what was taken this level.
//
// Progression sits below the hero, the power-ups and the HUD, so the choice reaches them as
// events: a stat upgrade for the hero's stats, a second pick of an owned power-up for the
// power-up pool, and the cues that put a new power-up on the strip and close the choice. The
// three cards live in the HUD, which fills them with what `AssignNewUpgrades` returns.
//
// The offers keep a rhythm: the first, fourth and seventh offer of a level (and the free start
// offer from level 7 on) draw from every upgrade, so new power-ups can turn up; the others draw
// only from the power-ups already owned and the stat upgrades. Three different power-ups owned,
// no new one is offered again. Nothing is saved: every level starts with nothing taken.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "framework/upgrade_id.h"
#include "platform/events/event.h"
#include "platform/routines/routine.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Upgrade;

class UpgradeHandler final : public Singleton<UpgradeHandler> {
    GF_TYPE(UpgradeHandler)

public:
    static void Describe(TypeBuilder<UpgradeHandler>& t);

    /// The resource folder of the upgrade assets, one per upgrade id.
    static constexpr std::string_view UpgradesPath = "CurrentUpgrades";
    /// From this saved level on a level begins with a free offer.
    static constexpr int kFirstLevelWithStartUpgrade = 7;
    /// Owning more different power-ups than this, no new one is offered.
    static constexpr int32_t kMaxUniquePowerUps = 3;

    /// One card of an offer: the upgrade and the level its label shows (-1: a new upgrade).
    /// `upgrade` is null only when the content holds fewer than three upgrades to draw from.
    struct Offer {
        const Upgrade* upgrade = nullptr;
        int32_t lvl = -1;
    };

    void OnFirstEnabled() override;

    /// Draws the next offer's three cards and advances the offer count; the HUD fills its
    /// cards with them.
    std::array<Offer, 3> AssignNewUpgrades();
    /// Whether the next offer may hold power-ups the hero does not own yet.
    bool IsTimeForNewUpgrade() const;
    /// Rebuilds the pool of this offer and draws three distinct upgrades from it.
    std::array<const Upgrade*, 3> FindAvailableUpgrades(bool mustHaveNewUpgrade);
    /// Three distinct entries of `availableUpgrades`, each uniformly drawn from what is left.
    std::array<const Upgrade*, 3> GetRandomUpgrades();
    /// The level a taken upgrade has reached (2 after the first pick); -1 if never taken.
    int32_t GetLevelOfUpgrade(const Upgrade& upgrade) const;
    /// A card was tapped. An id without an asset is logged and changes nothing: the choice
    /// stays open.
    void OnUpgradeSelectedByPlayer(UpgradeID upgradeID);

    /// The ids taken this level, each once, in order of first pick.
    std::vector<UpgradeID> GetPlayerUpgrades() const { return playerUpgradeIds; }

    /// A stat upgrade taken: the hero applies it to his current stats.
    Event<UpgradeID> onStatUpgradeTaken;
    /// An owned power-up picked again: the pool strengthens it by one step.
    Event<UpgradeID> onPowerUpStrengthened;

    std::vector<const Upgrade*> allUpgrades;
    std::vector<const Upgrade*> globalUpgrades;
    std::vector<const Upgrade*> powerUpUpgrades;
    std::vector<const Upgrade*> availableUpgrades;
    std::vector<const Upgrade*> currentlyActivePowerUps;
    std::vector<const Upgrade*> currentlyActiveUpgrades;
    std::vector<const Upgrade*> selectingUpgradesList;
    std::vector<UpgradeID> playerUpgradeIds;
    /// The number of the next offer in this level, from 1.
    int32_t upgradeIndex = 1;
    /// This level began with a free offer.
    bool startWithUpgrade = false;
    /// Different power-ups owned.
    int32_t currentUniqueSelectedSkillsCount = 0;
    /// Level of every taken upgrade: 2 after the first pick, one more per further pick.
    std::map<const Upgrade*, int32_t> upgradeLvlDictionary;

protected:
    void OnInstanceCreated() override;

private:
    void Init();
    /// The saved level is one that begins with a free offer.
    bool GiveStartUpgradeToPlayer() const;
    Routine OfferStartUpgrade();
    /// The asset of `id`: the last one loaded with that id, as authored content may repeat one.
    const Upgrade* FindUpgrade(UpgradeID id) const;
};

}  // namespace gf
