// The upgrade offers of a level as the player meets them: which upgrades each offer draws from,
// what a pick does to the levels, the owned power-ups and the list the result panels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "framework/effect_cues.h"
#include "framework/save_data.h"
#include "platform/log/log.h"
#include "progression/upgrade.h"
#include "progression/upgrade_handler.h"
#include "scene_fixture.h"

namespace gf {

// Failures name the upgrades.
void PrintTo(UpgradeID id, std::ostream* os) {
    *os << NameOf(id);
}

namespace {

using Ids = std::vector<UpgradeID>;

const std::set<UpgradeID> kStats{UpgradeID::AttackSpeed, UpgradeID::Health, UpgradeID::Damage};

/// Hears an event for as long as it lives (the cues outlive every test).
template <class... Args>
struct Heard {
    Event<Args...>& event;
    std::vector<std::tuple<Args...>> raises;
    size_t token;
    explicit Heard(Event<Args...>& e)
        : event(e), token(e.AddListener([this](Args... a) { raises.emplace_back(a...); })) {}
    ~Heard() { event.RemoveListener(token); }
};

struct OfferFixture {
    test::SceneFixture f;
    UpgradeHandler* handler = nullptr;
    Heard<bool> choice{cues::UpgradeChoice()};
    Heard<UpgradeID> earned{cues::PowerUpEarned()};

    /// `savedLevel` 0 builds no save store: a level scene opened on its own.
    explicit OfferFixture(int savedLevel = 0) {
        if (savedLevel > 0) {
            f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);
            f.engine().prefs().SetInt(SaveData::LEVEL, savedLevel - 1);
            f.Spawn("Save")->AddComponent<SaveData>();
        }
        handler = f.Spawn("Upgrades")->AddComponent<UpgradeHandler>();
    }

    static Ids IdsOf(const std::vector<const Upgrade*>& upgrades) {
        Ids ids;
        for (const Upgrade* u : upgrades) ids.push_back(u->id);
        return ids;
    }
    static std::set<UpgradeID> SetOf(const Ids& ids) { return {ids.begin(), ids.end()}; }
    Ids Pool() const { return IdsOf(handler->availableUpgrades); }
    bool PoolHasNewPowerUps() const {
        for (const Upgrade* u : handler->availableUpgrades)
            if (u->isPowerUp && std::find(handler->currentlyActivePowerUps.begin(),
                                          handler->currentlyActivePowerUps.end(),
                                          u) == handler->currentlyActivePowerUps.end())
                return true;
        return false;
    }
    /// The next offer: three distinct cards, each from the offer's pool.
    Ids Offer() {
        const auto offers = handler->AssignNewUpgrades();
        Ids cards;
        for (const auto& o : offers) {
            EXPECT_NE(o.upgrade, nullptr);
            if (!o.upgrade) continue;
            cards.push_back(o.upgrade->id);
            EXPECT_TRUE(SetOf(Pool()).count(o.upgrade->id)) << NameOf(o.upgrade->id);
        }
        EXPECT_EQ(SetOf(cards).size(), 3u);
        return cards;
    }
};

TEST(UpgradeOffers, TheFirstFourthAndSeventhOfferAndTheFreeStartOfferDrawFromEveryUpgrade) {
    struct Case {
        int savedLevel;
        bool startOffer;
        std::set<int> newOffers;  // the offers (from 1) that may bring a new power-up
    };
    const Case cases[] = {
        {0, false, {1, 4, 7}},  // opened directly: plays as level 1
        {6, false, {1, 4, 7}},
        {7, true, {1, 2, 5, 8}},  // offer 1 is the free one: the level-ups 1, 4 and 7 follow it
        {9, true, {1, 2, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedLevel);
        OfferFixture o(c.savedLevel);
        o.f.Frames(1);
        EXPECT_TRUE(o.choice.raises.empty()) << "the start offer waits one frame";
        o.f.Frames(2);
        EXPECT_EQ(o.handler->startWithUpgrade, c.startOffer);
        EXPECT_EQ(o.choice.raises.size(), c.startOffer ? 1u : 0u);
        if (c.startOffer) {
            EXPECT_TRUE(std::get<0>(o.choice.raises[0]));
        }
        EXPECT_EQ(o.handler->allUpgrades.size(), 12u);
        // Nothing is taken, so an offer without new power-ups holds exactly the stat upgrades.
        for (int offer = 1; offer <= 9; ++offer) {
            const Ids cards = o.Offer();
            if (c.newOffers.count(offer)) {
                EXPECT_EQ(o.Pool().size(), 12u) << "offer " << offer;
            } else {
                EXPECT_EQ(OfferFixture::SetOf(o.Pool()), kStats) << "offer " << offer;
                EXPECT_EQ(OfferFixture::SetOf(cards), kStats) << "offer " << offer;
            }
        }
        EXPECT_EQ(o.handler->upgradeIndex, 10);
    }
}

TEST(UpgradeOffers, OwnedPowerUpsComeBackAndThreeOwnedShutOutNewOnes) {
    OfferFixture o;
    o.f.Frames(2);
    o.Offer();  // offer 1, from everything
    o.handler->OnUpgradeSelectedByPlayer(UpgradeID::Wolf);
    o.Offer();
    EXPECT_EQ(o.Pool(),
              (Ids{UpgradeID::Wolf, UpgradeID::AttackSpeed, UpgradeID::Damage, UpgradeID::Health}))
        << "owned power-ups first, then the stat upgrades in load (file-name) order";
    o.handler->OnUpgradeSelectedByPlayer(UpgradeID::Slam);
    o.Offer();
    EXPECT_FALSE(o.PoolHasNewPowerUps());
    o.Offer();  // offer 4: new power-ups may come
    EXPECT_TRUE(o.PoolHasNewPowerUps());
    o.handler->OnUpgradeSelectedByPlayer(UpgradeID::Ghost);
    EXPECT_EQ(o.handler->currentUniqueSelectedSkillsCount, 3);
    for (int offer = 5; offer <= 9; ++offer) {
        o.Offer();
        EXPECT_FALSE(o.PoolHasNewPowerUps()) << "offer " << offer;
        EXPECT_EQ(o.Pool().size(), 6u) << "offer " << offer;
    }
}

// The card's label shows the level the upgrade reaches by taking it again.
TEST(UpgradeOffers, ATakenUpgradeIsOfferedAtItsNextLevel) {
    OfferFixture o;
    o.f.Frames(2);
    o.Offer();  // offer 1; offers 2, 3 and 5 hold the three stat upgrades, Damage among them
    const auto damageLevel = [&] {
        for (const auto& offer : o.handler->AssignNewUpgrades())
            if (offer.upgrade->id == UpgradeID::Damage) return offer.lvl;
        ADD_FAILURE() << "no Damage card";
        return 0;
    };
    EXPECT_EQ(damageLevel(), -1);
    o.handler->OnUpgradeSelectedByPlayer(UpgradeID::Damage);
    EXPECT_EQ(damageLevel(), 2);
    o.handler->OnUpgradeSelectedByPlayer(UpgradeID::Damage);
    o.Offer();  // offer 4, from everything
    EXPECT_EQ(damageLevel(), 3);
}

TEST(UpgradeOffers, APowerUpPickedAgainIsStrengthenedNotEarnedAgain) {
    for (UpgradeID id : {UpgradeID::GunPowder, UpgradeID::Wolf}) {
        SCOPED_TRACE(NameOf(id));
        OfferFixture o;
        Heard<UpgradeID> strengthened{o.handler->onPowerUpStrengthened};
        Heard<UpgradeID> stat{o.handler->onStatUpgradeTaken};
        o.handler->OnUpgradeSelectedByPlayer(id);
        o.handler->OnUpgradeSelectedByPlayer(id);
        ASSERT_EQ(o.earned.raises.size(), 1u);
        EXPECT_EQ(std::get<0>(o.earned.raises[0]), id);
        ASSERT_EQ(strengthened.raises.size(), 1u);
        EXPECT_EQ(std::get<0>(strengthened.raises[0]), id);
        EXPECT_TRUE(stat.raises.empty());
        EXPECT_EQ(o.handler->currentUniqueSelectedSkillsCount, 1);
        EXPECT_EQ(o.handler->currentlyActivePowerUps.size(), 1u);
        // Each pick closes the choice.
        ASSERT_EQ(o.choice.raises.size(), 2u);
        EXPECT_FALSE(std::get<0>(o.choice.raises[0]));
        EXPECT_FALSE(std::get<0>(o.choice.raises[1]));
    }
}

TEST(UpgradeOffers, AStatUpgradeGoesToTheHeroAndOwnsNothing) {
    OfferFixture o;
    Heard<UpgradeID> stat{o.handler->onStatUpgradeTaken};
    for (UpgradeID id : kStats) o.handler->OnUpgradeSelectedByPlayer(id);
    EXPECT_EQ(stat.raises.size(), 3u);
    EXPECT_TRUE(o.earned.raises.empty());
    EXPECT_EQ(o.handler->currentUniqueSelectedSkillsCount, 0);
    EXPECT_TRUE(o.handler->currentlyActivePowerUps.empty());
}

// An id without an asset (content missing one, or a number no upgrade has) applies nothing and is
// not listed for the result panels; the choice stays open for another card.
TEST(UpgradeOffers, AnUpgradeWithoutAnAssetIsLoggedAndNotRecorded) {
    for (UpgradeID id : {UpgradeID::Ghost, static_cast<UpgradeID>(40)}) {
        OfferFixture o;
        std::erase_if(o.handler->allUpgrades,
                      [](const Upgrade* u) { return u->id == UpgradeID::Ghost; });
        log::ClearCaptured();
        o.handler->OnUpgradeSelectedByPlayer(id);
        ASSERT_FALSE(log::RecentErrors().empty());
        EXPECT_EQ(log::RecentErrors().back(), "Upgrade Not Found");
        EXPECT_TRUE(o.handler->GetPlayerUpgrades().empty());
        EXPECT_TRUE(o.handler->currentlyActiveUpgrades.empty());
        EXPECT_TRUE(o.earned.raises.empty());
        EXPECT_TRUE(o.choice.raises.empty());
        log::ClearCaptured();
    }
}

TEST(UpgradeOffers, ThePlayersUpgradesListEachIdOnceInOrderOfFirstPick) {
    OfferFixture o;
    for (UpgradeID id : {UpgradeID::Wolf, UpgradeID::Damage, UpgradeID::Wolf, UpgradeID::Health,
                         UpgradeID::Damage})
        o.handler->OnUpgradeSelectedByPlayer(id);
    EXPECT_EQ(o.handler->GetPlayerUpgrades(),
              (Ids{UpgradeID::Wolf, UpgradeID::Damage, UpgradeID::Health}));
    EXPECT_EQ(OfferFixture::IdsOf(o.handler->currentlyActiveUpgrades),
              (Ids{UpgradeID::Wolf, UpgradeID::Damage, UpgradeID::Health}));
}

// Same seed, same picks: the same cards.
TEST(UpgradeOffers, OffersRepeatWithTheScenesSeed) {
    std::vector<Ids> runs[2];
    for (auto& run : runs) {
        OfferFixture o;
        o.f.Frames(2);
        for (int offer = 1; offer <= 4; ++offer) run.push_back(o.Offer());
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace gf
