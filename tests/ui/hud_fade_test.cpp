// The HUD fade: three calm seconds, then a one-second fade out; back in over a second as soon as
// an enemy comes near; held whole while the upgrade choice is on screen and left whole after it
// until the next change of the hero's surroundings. Driven by the hero's team target finder.
#include <gtest/gtest.h>

#include <vector>

#include "allies/player_team_target_finder.h"
#include "upgrade_choice_fixture.h"

namespace gf {
namespace {

using test::UpgradeChoiceFixture;

struct FadeFixture : UpgradeChoiceFixture {
    FadeFixture() {
        // Switched off, the finder keeps the state the test gives it.
        finder = f.Spawn("Nearby")->AddComponent<PlayerTeamTargetFinder>();
        finder->SetEnabled(false);
        finder->noEnemiesClose = false;
        StartRound();
    }
    float alpha() const { return status->alpha; }

    PlayerTeamTargetFinder* finder = nullptr;
};

TEST(HudFade, FollowsWhetherAnEnemyIsNear) {
    struct Sample {
        float at;  // real seconds from the start of the story
        float alpha;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<float, bool>> calm;  // when the finder changes, and to what
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"calm: three seconds, then a second's fade",
         {{0.0f, true}},
         {{2.9f, 1.0f}, {3.5f, 0.5f}, {4.1f, 0.0f}, {8.0f, 0.0f}}},
        {"an enemy back before the fade starts",
         {{0.0f, true}, {2.0f, false}},
         {{2.5f, 1.0f}, {3.5f, 1.0f}, {6.0f, 1.0f}}},
        {"an enemy back halfway through the fade: back in at once from there",
         {{0.0f, true}, {3.5f, false}},
         {{3.5f, 0.5f}, {4.0f, 0.75f}, {4.6f, 1.0f}}},
        {"calm again after a fade in: the wait starts anew",
         {{0.0f, true}, {4.5f, false}, {6.0f, true}},
         {{6.0f, 1.0f}, {8.9f, 1.0f}, {9.5f, 0.5f}, {10.1f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FadeFixture s;
        const double t0 = s.f.time().unscaledTime;
        size_t next = 0;
        for (const Sample& sample : c.samples) {
            while (s.f.time().unscaledTime - t0 < sample.at - 1e-6) {
                while (next < c.calm.size() &&
                       s.f.time().unscaledTime - t0 >= c.calm[next].first - 1e-6)
                    s.finder->noEnemiesClose = c.calm[next++].second;
                s.f.Frames(1);
            }
            EXPECT_NEAR(s.alpha(), sample.alpha, 0.04f) << "at " << sample.at;
            EXPECT_EQ(s.stripGroup->alpha, s.alpha()) << "both groups fade together";
        }
    }
}

TEST(HudFade, TheUpgradeChoiceHoldsTheHudWholeUntilTheNextChange) {
    FadeFixture s;
    s.finder->noEnemiesClose = true;
    s.f.Simulate(4.2f);
    ASSERT_EQ(s.alpha(), 0.0f);

    s.Raise(true);
    s.f.Simulate(1.05f);
    EXPECT_EQ(s.alpha(), 1.0f);  // whole behind the cards, at once
    s.finder->noEnemiesClose = false;
    s.f.Simulate(0.5f);
    s.finder->noEnemiesClose = true;
    s.f.Simulate(5.0f);
    EXPECT_EQ(s.alpha(), 1.0f);  // requests during the choice change nothing

    s.Raise(false);
    s.f.Simulate(5.0f);
    EXPECT_EQ(s.alpha(), 1.0f);  // still calm, as before the choice: no new fade
    s.finder->noEnemiesClose = false;
    s.f.Simulate(0.5f);
    s.finder->noEnemiesClose = true;
    s.f.Simulate(3.5f);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.04f);
}

}  // namespace
}  // namespace gf
