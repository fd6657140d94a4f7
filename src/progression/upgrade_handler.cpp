/*
 * Keeps a level's upgrades, draws three-card offers from them and applies the chosen card. Init
 * loads the assets and splits them into power-ups and stat upgrades; the other upgrade lists point
 * to those same assets, so upgrades are compared by address. AssignNewUpgrades asks
 * IsTimeForNewUpgrade which pool to use, has FindAvailableUpgrades build it and GetRandomUpgrades
 * draw from it, then adds the levels. OnUpgradeSelectedByPlayer records the pick, and the lists
 * and count it updates steer later offers.
 */
#include "progression/upgrade_handler.h"

#include <algorithm>

#include "framework/effect_cues.h"
#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/resources.h"
#include "progression/upgrade.h"

namespace gf {
namespace {

bool Contains(const std::vector<const Upgrade*>& list, const Upgrade* upgrade) {
    return std::find(list.begin(), list.end(), upgrade) != list.end();
}

}  // namespace

void UpgradeHandler::Describe(TypeBuilder<UpgradeHandler>& t) {
    t.State("allUpgrades", &UpgradeHandler::allUpgrades)
        .State("globalUpgrades", &UpgradeHandler::globalUpgrades)
        .State("powerUpUpgrades", &UpgradeHandler::powerUpUpgrades)
        .State("availableUpgrades", &UpgradeHandler::availableUpgrades)
        .State("currentlyActivePowerUps", &UpgradeHandler::currentlyActivePowerUps)
        .State("currentlyActiveUpgrades", &UpgradeHandler::currentlyActiveUpgrades)
        .State("playerUpgradeIds", &UpgradeHandler::playerUpgradeIds)
        .State("upgradeIndex", &UpgradeHandler::upgradeIndex)
        .State("startWithUpgrade", &UpgradeHandler::startWithUpgrade)
        .State("currentUniqueSelectedSkillsCount",
               &UpgradeHandler::currentUniqueSelectedSkillsCount)
        .Signal("onStatUpgradeTaken", &UpgradeHandler::onStatUpgradeTaken)
        .Signal("onPowerUpStrengthened", &UpgradeHandler::onPowerUpStrengthened)
        .Op("IsTimeForNewUpgrade", &UpgradeHandler::IsTimeForNewUpgrade)
        .Op("GetPlayerUpgrades", &UpgradeHandler::GetPlayerUpgrades)
        .Op("OnUpgradeSelectedByPlayer", &UpgradeHandler::OnUpgradeSelectedByPlayer);
}
GF_REGISTER(UpgradeHandler)

void UpgradeHandler::OnInstanceCreated() {
    Init();
}

void UpgradeHandler::Init() {
    upgradeIndex = 1;
    allUpgrades.clear();
    for (const Upgrade* upgrade : engine().resources().LoadAll<Upgrade>(UpgradesPath))
        allUpgrades.push_back(upgrade);
    powerUpUpgrades.clear();
    globalUpgrades.clear();
    // An upgrade goes into exactly one of the two lists, so a pool joined from both does not hold
    // it twice.
    for (const Upgrade* upgrade : allUpgrades)
        (upgrade->isPowerUp ? powerUpUpgrades : globalUpgrades).push_back(upgrade);
    playerUpgradeIds.clear();
    availableUpgrades.clear();
    currentlyActivePowerUps.clear();
    currentlyActiveUpgrades.clear();
    selectingUpgradesList.clear();
    upgradeLvlDictionary.clear();
    // Every offer draws from the pool with room for all of the upgrades; reserving it now keeps
    // the offers off the heap while the fight runs.
    availableUpgrades.reserve(allUpgrades.size());
    selectingUpgradesList.reserve(allUpgrades.size());
    currentlyActivePowerUps.reserve(powerUpUpgrades.size());
    currentlyActiveUpgrades.reserve(allUpgrades.size());
    playerUpgradeIds.reserve(allUpgrades.size());
}

void UpgradeHandler::OnFirstEnabled() {
    StartRoutine(OfferStartUpgrade());
}

bool UpgradeHandler::GiveStartUpgradeToPlayer() const {
    // A level scene opened on its own has no save store: it plays as the first level.
    const SaveData* save = SaveData::Existing();
    // Without a save the test stops before GetLevel and no free offer is made.
    return save && save->GetLevel() >= kFirstLevelWithStartUpgrade;
}

Routine UpgradeHandler::OfferStartUpgrade() {
    // One frame, so the HUD and the hero have set themselves up before the choice opens.
    co_await NextFrame{};
    if (!GiveStartUpgradeToPlayer()) co_return;
    // Offer 1 qualifies under either schedule; the flag matters afterwards, when it moves the
    // later slots from 4 and 7 to 2, 5 and 8.
    startWithUpgrade = true;
    cues::UpgradeChoice().Raise(true);
}

std::array<UpgradeHandler::Offer, 3> UpgradeHandler::AssignNewUpgrades() {
    // The schedule is asked before upgradeIndex advances, so it judges the offer being drawn.
    // Without a start offer, index 4 allows new power-ups and leaves 5 behind, which does not.
    const std::array<const Upgrade*, 3> drawn = FindAvailableUpgrades(IsTimeForNewUpgrade());
    std::array<Offer, 3> offers;
    for (size_t i = 0; i < offers.size(); ++i) {
        offers[i].upgrade = drawn[i];
        // An empty card and an untaken upgrade both get -1; only the null pointer tells them
        // apart.
        offers[i].lvl = drawn[i] ? GetLevelOfUpgrade(*drawn[i]) : -1;
    }
    ++upgradeIndex;
    return offers;
}

bool UpgradeHandler::IsTimeForNewUpgrade() const {
    // The cap overrides the schedule: with three power-ups owned, even offer 7 draws from the
    // owned ones and the stat upgrades.
    if (currentUniqueSelectedSkillsCount >= kMaxUniquePowerUps) return false;
    // The free start offer is offer 1 and shifts the level-ups by one: either way the start
    // offer and the first, fourth and seventh level-up may bring a new power-up.
    if (startWithUpgrade)
        return upgradeIndex == 1 || upgradeIndex == 2 || upgradeIndex == 5 || upgradeIndex == 8;
    return upgradeIndex == 1 || upgradeIndex == 4 || upgradeIndex == 7;
}

std::array<const Upgrade*, 3> UpgradeHandler::FindAvailableUpgrades(bool mustHaveNewUpgrade) {
    availableUpgrades.clear();
    // The full list includes the power-ups already owned, so an offer open to new ones may still
    // bring a repeat.
    const std::vector<const Upgrade*>& powerUps =
        mustHaveNewUpgrade ? powerUpUpgrades : currentlyActivePowerUps;
    availableUpgrades.insert(availableUpgrades.end(), powerUps.begin(), powerUps.end());
    availableUpgrades.insert(availableUpgrades.end(), globalUpgrades.begin(), globalUpgrades.end());
    return GetRandomUpgrades();
}

std::array<const Upgrade*, 3> UpgradeHandler::GetRandomUpgrades() {
    // Cards are drawn from a copy, which leaves availableUpgrades holding the whole pool after the
    // draw.
    selectingUpgradesList.assign(availableUpgrades.begin(), availableUpgrades.end());
    std::array<const Upgrade*, 3> cards{};
    if (selectingUpgradesList.size() < cards.size())
        log::Error(
            "{}: {} upgrades to draw three cards from; it needs at least three stat upgrades",
            UpgradesPath, selectingUpgradesList.size());
    for (const Upgrade*& card : cards) {
        // With two upgrades in the pool, the first two cards are filled and the third stays null.
        if (selectingUpgradesList.empty()) break;
        const int index = random().Range(0, static_cast<int>(selectingUpgradesList.size()));
        card = selectingUpgradesList[static_cast<size_t>(index)];
        // Taking the drawn entry out keeps the cards distinct and shrinks the next range: from
        // five entries the index runs 0 to 4, then 0 to 3, then 0 to 2.
        selectingUpgradesList.erase(selectingUpgradesList.begin() + index);
    }
    return cards;
}

int32_t UpgradeHandler::GetLevelOfUpgrade(const Upgrade& upgrade) const {
    if (!Contains(currentlyActiveUpgrades, &upgrade)) return -1;
    const auto it = upgradeLvlDictionary.find(&upgrade);
    return it == upgradeLvlDictionary.end() ? -1 : it->second;
}

const Upgrade* UpgradeHandler::FindUpgrade(UpgradeID id) const {
    const auto it = std::find_if(allUpgrades.rbegin(), allUpgrades.rend(),
                                 [id](const Upgrade* u) { return u->id == id; });
    return it == allUpgrades.rend() ? nullptr : *it;
}

void UpgradeHandler::OnUpgradeSelectedByPlayer(UpgradeID upgradeID) {
    const Upgrade* upgrade = FindUpgrade(upgradeID);
    if (!upgrade) {
        log::Error("Upgrade Not Found");
        return;
    }
    // Recorded only once its asset is found: the result panels list what was really applied.
    if (std::find(playerUpgradeIds.begin(), playerUpgradeIds.end(), upgradeID) ==
        playerUpgradeIds.end())
        playerUpgradeIds.push_back(upgradeID);

    // The list and the level map grow together, so the increment finds an existing level. Three
    // picks of one upgrade leave it at 2, 3 and 4.
    if (Contains(currentlyActiveUpgrades, upgrade)) {
        ++upgradeLvlDictionary[upgrade];
    } else {
        currentlyActiveUpgrades.push_back(upgrade);
        upgradeLvlDictionary[upgrade] = 2;
    }

    // Tested before the list grows, so a first pick of a power-up is announced as earned and only
    // later picks as strengthened. Stat upgrades are not put in this list, so each of their picks
    // raises onStatUpgradeTaken.
    if (Contains(currentlyActivePowerUps, upgrade)) {
        onPowerUpStrengthened.Raise(upgradeID);
    } else if (upgrade->isPowerUp) {
        // Counted once per different power-up, in step with the list; IsTimeForNewUpgrade compares
        // this count with the cap.
        ++currentUniqueSelectedSkillsCount;
        currentlyActivePowerUps.push_back(upgrade);
        cues::PowerUpEarned().Raise(upgradeID);
    } else {
        onStatUpgradeTaken.Raise(upgradeID);
    }
    // Closes the choice last, when the lists and levels are up to date and the pick's own event
    // has gone out.
    cues::UpgradeChoice().Raise(false);
}

}  // namespace gf
