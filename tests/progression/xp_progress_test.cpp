// The experience bar: what a level-up costs, what a dying enemy pays, how the bar moves toward
// what was credited, when it offers an upgrade, and what it refuses while a choice is pending.
#include <gtest/gtest.h>

#include <cmath>

#include "xp_fixture.h"

namespace gf {
namespace {

using test::XpFixture;
using test::XpSetup;

// The cost is the level's total divided by nine, so 900 gives 100 a level-up. It must come out the
// same whichever of bar and level joins the scene first. A level without experience gives a cost
// of 0, which must leave the bar empty and offer nothing.
TEST(XpProgress, ALevelUpCostsANinthOfTheLevelsExperience) {
    struct Case {
        const char* name;
        XpSetup setup;
        float cost;
    };
    const Case cases[] = {
        {"900 in the level", {.levelXp = 900}, 100.0f},
        {"the bar built before the level", {.levelXp = 900, .barFirst = true}, 100.0f},
        {"an odd total", {.levelXp = 1000}, 1000.0f / 9.0f},
        {"no experience in the level", {.levelXp = 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XpFixture w(c.setup);
        EXPECT_FLOAT_EQ(w.xp->perUpgradeNeededXp, c.cost);
        // Far more than the level could hold: a level without experience never levels up.
        for (int i = 0; i < 3; ++i) w.xp->ReceiveXpDot(nullptr, 400.0f);
        // Longer than the one second the bar takes to reach its target, so the fill is final when
        // checked.
        w.f.Simulate(1.5f);
        EXPECT_FLOAT_EQ(w.xp->totalXpGained, 1200.0f);
        if (c.cost == 0.0f) {
            EXPECT_EQ(w.bar->fillAmount, 0.0f);
            EXPECT_TRUE(w.choices.empty());
        } else {
            EXPECT_EQ(w.bar->fillAmount, 1.0f);
            // 1200 credited is twelve times the cost of 100, yet one choice is raised: a full bar
            // offers a single upgrade however far it is overshot.
            EXPECT_EQ(w.choices, std::vector<bool>{true});
        }
    }
}

TEST(XpProgress, ADyingEnemyPaysThreeDotsOfAThirdOfItsWorthWhenTheyLand) {
    struct Case {
        int worth;
        float dot;
        // Each dot carries a third of the worth with the fraction dropped: 70 gives 23, and three
        // dots credit 69, so one point is lost. A worth of 2 gives three dots of 0.
        float credited;
    };
    // A dot worth nothing still flies and starts the bar's animation again.
    for (const Case& c : {Case{70, 23.0f, 69.0f}, Case{2, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.worth);
        XpFixture w;
        EnemyBrainBase* enemy = w.Enemy(c.worth, Vec3(2.0f, 0.0f, 6.0f));
        enemy->TakeDamage(1e6f);
        ASSERT_EQ(w.Flying(), 3);
        for (const XpDotObject* d : w.dots) {
            if (!d->isIdle()) {
                EXPECT_EQ(d->lastXpValue, c.dot);
            }
        }
        EXPECT_EQ(w.xp->totalXpGained, 0.0f) << "nothing before the dots land";
        // The shortest scatter lasts 1.2 s, so no dot can have reached the bar yet.
        w.f.Simulate(1.1f);
        EXPECT_EQ(w.xp->totalXpGained, 0.0f) << "still scattering";
        // Stops on the frame the last dot lands, which lets the checks below catch the bar just
        // after its restart; a fixed wait could run past it.
        w.LandAll();
        EXPECT_EQ(w.Flying(), 0);
        EXPECT_FLOAT_EQ(w.xp->totalXpGained, c.credited);
        EXPECT_FLOAT_EQ(w.xp->currentXp, c.credited);
        EXPECT_TRUE(w.xp->blinking) << "the last dot has just restarted the bar";
        EXPECT_LT(w.xp->lerpValue, 0.1f);
        w.f.Simulate(1.1f);
        EXPECT_FALSE(w.xp->blinking);
        EXPECT_NEAR(w.bar->fillAmount, c.credited / 100.0f, 1e-6f);
    }
}

TEST(XpProgress, ASecondDotRestartsTheBarFromTheFillTheFirstReached) {
    XpFixture w;
    w.xp->ReceiveXpDot(nullptr, 30.0f);
    w.f.Simulate(0.3f);
    const float reached = w.bar->fillAmount;
    // The first target is 30 / 100 = 0.3, approached evenly over one second: 0.3 s in, the fill is
    // 0.09. The tolerance leaves room for a frame's step.
    EXPECT_NEAR(reached, 0.3f * 0.3f, 0.01f);
    w.xp->ReceiveXpDot(nullptr, 30.0f);
    EXPECT_FLOAT_EQ(w.bar->fillAmount, reached)
        << "no jump back to empty or on to the first target";
    w.f.Simulate(0.5f);
    // The target is now 60 / 100 = 0.6 and the start about 0.09, so halfway through the new second
    // the fill is about 0.09 + 0.51 * 0.5 = 0.345.
    EXPECT_NEAR(w.bar->fillAmount, reached + (0.6f - reached) * 0.5f, 0.01f);
    w.f.Simulate(0.6f);
    EXPECT_FLOAT_EQ(w.bar->fillAmount, 0.6f);
    EXPECT_TRUE(w.choices.empty());
}

TEST(XpProgress, AFullBarOffersOneUpgradeAndDropsTheSurplusAtTheReset) {
    struct Case {
        const char* name;
        float frameTime;
        float second;
    };
    const Case cases[] = {
        {"exactly full, frames of 1/60 s", 1.0f / 60.0f, 50.0f},
        {"exactly full, frames of 1/7 s", 1.0f / 7.0f, 50.0f},
        {"with a surplus", 1.0f / 60.0f, 75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XpFixture w({.frameTime = c.frameTime});
        w.xp->ReceiveXpDot(nullptr, 50.0f);
        w.f.Simulate(0.3f);
        // Arrives while the bar is still moving to 0.5. It brings the credit to 100, the exact
        // cost, or to 125 in the surplus case.
        w.xp->ReceiveXpDot(nullptr, c.second);
        w.f.Simulate(1.2f);
        EXPECT_EQ(w.bar->fillAmount, 1.0f);
        EXPECT_EQ(w.choices, std::vector<bool>{true});
        EXPECT_EQ(w.xp->levelUpsOffered, 1);
        EXPECT_FALSE(w.xp->blinking);
        // The blink stopped with the level-up: the bar keeps its colour.
        const Color kept = w.bar->color;
        w.f.Simulate(0.35f);
        EXPECT_EQ(w.bar->color, kept);
        EXPECT_EQ(w.choices.size(), 1u);

        w.xp->calculateXp = false;  // as the HUD does while the choice is up
        w.xp->ResetXpBar();
        // Must be back on before the next dot, since credit received while it is off is dropped.
        w.xp->calculateXp = true;
        EXPECT_EQ(w.xp->currentXp, 0.0f);
        EXPECT_EQ(w.bar->fillAmount, 0.0f);
        w.xp->ReceiveXpDot(nullptr, 10.0f);
        w.f.Simulate(1.2f);
        EXPECT_FLOAT_EQ(w.bar->fillAmount, 0.1f) << "the surplus is gone";
        // The reset clears the bar's credit but not the level's total: with a surplus that is 50 +
        // 75 + 10 = 135.
        EXPECT_FLOAT_EQ(w.xp->totalXpGained, 60.0f + c.second);
    }
}

TEST(XpProgress, TheLevelsTotalIsReportedRoundedUp) {
    struct Case {
        float total;
        int32_t reported;
    };
    for (const Case& c : {Case{68.2f, 69}, Case{69.0f, 69}, Case{0.0f, 0}, Case{0.01f, 1}}) {
        XpFixture w({.dots = 0});
        w.xp->ReceiveXpDot(nullptr, c.total);
        // Read without running a frame: the total grows as the dot is received, not as the bar
        // moves.
        EXPECT_EQ(w.xp->GetTotalXpGained(), c.reported) << c.total;
    }
}

TEST(XpProgress, AnEmptyPoolLaunchesWhatItHasAndCreditsOnlyThose) {
    XpFixture w({.dots = 4});
    w.xp->PlayXpGainedDots(Vec3(0.0f, 1.5f, 5.0f), 3, 10.0f);
    // One dot is left for this call, so two of its three are never launched and their 20 is not
    // credited: 4 * 10 = 40 in total.
    w.xp->PlayXpGainedDots(Vec3(3.0f, 1.5f, 5.0f), 3, 10.0f);
    EXPECT_EQ(w.Flying(), 4);
    EXPECT_EQ(w.xp->IdleDotCount(), 0);
    const XpDotObject* last = w.xp->lastXpDot.get();
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->isIdle());
    // Dots appear one unit from the enemy toward the camera, so x may differ from 3 by up to 1,
    // still well away from the first enemy's 0.
    EXPECT_NEAR(last->node()->position().x, 3.0f, 1.01f) << "launched by the second enemy";
    w.LandAll();
    EXPECT_FLOAT_EQ(w.xp->totalXpGained, 40.0f);
    // The landed dots are the pool again.
    w.xp->PlayXpGainedDots(Vec3(0.0f, 1.5f, 5.0f), 3, 10.0f);
    EXPECT_EQ(w.Flying(), 3);
    w.LandAll();
    EXPECT_FLOAT_EQ(w.xp->totalXpGained, 70.0f);
}

TEST(XpProgress, DotsLandingWhileAChoiceIsPendingAddNothing) {
    XpFixture w;
    w.xp->ReceiveXpDot(nullptr, 40.0f);
    w.f.Simulate(1.2f);
    w.xp->PlayXpGainedDots(Vec3(0.0f, 1.5f, 5.0f), 3, 23.0f);
    // Switched off after the launch, so what is tested is the refusal at landing.
    w.xp->calculateXp = false;
    w.LandAll();
    EXPECT_EQ(w.Flying(), 0) << "back in the pool all the same";
    EXPECT_FLOAT_EQ(w.xp->totalXpGained, 40.0f) << "not even the level's total";
    EXPECT_FLOAT_EQ(w.xp->currentXp, 40.0f);
    EXPECT_FALSE(w.xp->blinking);
    EXPECT_FLOAT_EQ(w.bar->fillAmount, 0.4f);
}

// The HUD hides the bar's screen behind the settings panel; what was moving goes on after.
TEST(XpProgress, AHiddenBarAndItsDotsCarryOnWhenShownAgain) {
    XpFixture w;
    w.xp->ReceiveXpDot(nullptr, 100.0f);
    w.xp->PlayXpGainedDots(Vec3(0.0f, 1.5f, 5.0f), 1, 5.0f);
    // The bar is about half full and the dot still scattering, so both are caught midway by the
    // hiding.
    w.f.Simulate(0.5f);
    Node* screen = w.xp->node();
    screen->SetActive(false);
    // Long enough for the bar to fill and offer its upgrade, had hiding not held it.
    w.f.Simulate(2.0f);
    EXPECT_TRUE(w.choices.empty());
    EXPECT_LT(w.bar->fillAmount, 1.0f);
    EXPECT_EQ(w.Flying(), 1);
    screen->SetActive(true);
    w.f.Simulate(0.2f);
    EXPECT_TRUE(w.xp->blinking) << "the animation is running again";
    // The dot has been visible for about 0.7 s, less than the shortest scatter, so it does not
    // wait out the rest of its scatter once shown again.
    EXPECT_TRUE(w.Flying() == 1 && w.dots[0]->isFlyingToBar()) << "on its way to the bar";
    // The dot lands within its half-second flight and restarts the bar for one more second.
    w.f.Simulate(1.5f);
    EXPECT_EQ(w.Flying(), 0);
    EXPECT_FLOAT_EQ(w.xp->totalXpGained, 105.0f) << "the hidden dot landed once";
    EXPECT_EQ(w.bar->fillAmount, 1.0f);
    EXPECT_EQ(w.choices, std::vector<bool>{true});
}

}  // namespace
}  // namespace gf
