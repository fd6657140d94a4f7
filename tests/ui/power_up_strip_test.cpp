// The power-up strip: slots spread round the lap and circle it, the strip slows and speeds up
// on real time whatever the game's time scale, the hero's release jump drives it, and earned
// power-ups ride on it evenly spaced.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "platform/log/log.h"
#include "platform/physics/collider_kinds.h"
#include "platform/widgets/joystick.h"
#include "player/hero_fixture.h"
#include "strip_fixture.h"

namespace gf {
namespace {

double Wrapped(double f) {
    return f - std::floor(f);
}

// The shorter way round the loop, at most 0.5. Fractions 0.98 and 0.01 are 0.03 apart, not 0.97,
// so a slot that has just crossed the start of the lap still compares as near.
double LapDistance(double a, double b) {
    const double d = std::fabs(Wrapped(a) - Wrapped(b));
    return std::min(d, 1.0 - d);
}

TEST(PowerUpStrip, SlotsStartSpreadByIndexAndCircleAfterTheirStart) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(strip.slots[i]->placeHolderIndex, i);
        EXPECT_FLOAT_EQ(strip.slots[i]->follower()->startFraction, i / 6.0f);
        EXPECT_FALSE(strip.slots[i]->follower()->following);
        EXPECT_FALSE(strip.slots[i]->activated);
    }
    // The slots activate and begin to follow within these frames. Tests that need a moving strip
    // begin the same way.
    f.Frames(3);
    const double started = f.time().unscaledTime;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(strip.slots[i]->activated) << i;
        // The tolerance covers what a slot may already have travelled: three frames of 1/60 s on a
        // 5 s lap are 0.01.
        EXPECT_LT(LapDistance(strip.slots[i]->percent, i / 6.0), 0.02) << i;
        EXPECT_EQ(strip.slots[i]->registeredPowerUp, PowerUpType::PowerUp::None);
        EXPECT_FLOAT_EQ(strip.lap(i), 5.0f);
    }
    f.Simulate(1.5f);  // 0.3 of a 5 s lap
    // Taken from the clock rather than assumed to be 0.3, since Simulate runs whole frames and may
    // pass the time asked for.
    const double moved = (f.time().unscaledTime - started) / 5.0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(LapDistance(strip.slots[i]->percent, i / 6.0 + moved), 0.02) << i;
        // Rules out a strip that stands still, which a distance check against the moved place
        // alone would show less plainly.
        EXPECT_GT(LapDistance(strip.slots[i]->percent, i / 6.0), 0.25) << i;
        // The slot really is where its fraction says.
        EXPECT_LT(glm::distance(strip.slots[i]->node()->position(),
                                strip.path->EvaluatePosition(strip.slots[i]->percent)),
                  1e-3f);
    }
}

TEST(PowerUpStrip, ASlotAddedBeforeItsFollowerStillStartsOnItsOwnPlace) {
    test::SceneFixture f;
    auto* path = f.Spawn("Path")->AddComponent<SplinePath>();
    path->SetPoints({{Vec3(-2, 0, -2)}, {Vec3(2, 0, -2)}, {Vec3(2, 0, 2)}, {Vec3(-2, 0, 2)}});
    Node* strip = f.Spawn("Strip");
    // A bare node that comes first under the strip, so the slot under test is the second child and
    // belongs at 1/6 of the lap.
    f.Spawn("Slot0", strip);
    Node* node = f.Spawn("Slot1", strip);
    // The slot goes on before its follower on purpose: at this point there is no follower on the
    // node for it to find.
    auto* slot = node->AddComponent<UI_PowerUp_PlaceHolder>();
    auto* follower = node->AddComponent<SplineFollower>();
    follower->path = path;
    f.Frames(3);
    EXPECT_TRUE(slot->activated);
    EXPECT_LT(LapDistance(slot->percent, 1.0 / 6.0), 0.02);
    EXPECT_TRUE(follower->following);
}

TEST(PowerUpStrip, PauseAndResumeTakeAFifthOfARealSecondEvenWhenFrozen) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    f.Frames(3);
    f.time().timeScale = 0.0f;
    // Game time stops here while real time runs on. The lap duration must still change, but the
    // slot's place on the path must not.
    const double frozenAt = strip.slots[2]->percent;

    strip.placement->ControlPowerUpsCycle(true);
    f.Simulate(0.1f);
    // A lap is given in seconds, so a longer one means a slower strip. The change from 5 to 350
    // takes 0.2 s; at 0.1 s the midpoint would be 177.5, and the wide bounds leave room for the
    // frame steps.
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(strip.lap(i), 100.0f) << i;
        EXPECT_LT(strip.lap(i), 250.0f) << i;
    }
    // Brings the total to 0.25 s, just past the 0.2 s the change takes.
    f.Simulate(0.15f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 350.0f) << i;
    EXPECT_DOUBLE_EQ(strip.slots[2]->percent, frozenAt) << "no game time passed";

    strip.placement->ControlPowerUpsCycle(false);
    f.Simulate(0.25f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 5.0f) << i;
}

TEST(PowerUpStrip, ANewChangeReplacesTheRunningOne) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    f.Frames(3);
    strip.placement->ControlPowerUpsCycle(true);
    f.Simulate(0.1f);
    const float halfway = strip.lap(0);
    strip.placement->ControlPowerUpsCycle(false);
    // Starts at the halfway value, so a single frame in which the replaced change still pushed the
    // lap upward would raise it and fail the test.
    float highest = halfway;
    for (int frame = 0; frame < 30; ++frame) {
        f.Frames(1);
        highest = std::max(highest, strip.lap(0));
    }
    EXPECT_FLOAT_EQ(highest, halfway) << "the old change went on toward 350";
    EXPECT_FLOAT_EQ(strip.lap(0), 5.0f);
}

TEST(PowerUpStrip, ResettingSetsTheLapAtOnceAndTheResumeTargetsIt) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    f.Frames(3);
    strip.slots[1]->RegisterPowerUp(PowerUpType::PowerUp::Slam);
    EXPECT_EQ(strip.slots[1]->registeredPowerUp, PowerUpType::PowerUp::Slam);
    // Three power-ups at 5 s each give a 15 s lap. No frame runs before the checks, so the new lap
    // and the emptied slots must be there when the call returns.
    strip.placement->ResetPlaceHolders(3);
    EXPECT_FLOAT_EQ(strip.placement->latestCycleDuration, 15.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(strip.lap(i), 15.0f) << i;
        EXPECT_EQ(strip.slots[i]->registeredPowerUp, PowerUpType::PowerUp::None) << i;
    }
    // A full pause and resume: the strip must come back to the 15 s just set, not to the 5 s it
    // started with.
    strip.placement->ControlPowerUpsCycle(true);
    f.Simulate(0.25f);
    strip.placement->ControlPowerUpsCycle(false);
    f.Simulate(0.25f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 15.0f) << i;
}

TEST(PowerUpStrip, AChangeAskedOfAHiddenSlotRunsWhenItIsShown) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    f.Frames(3);
    // An inactive slot cannot run the change, so it keeps its 5 s lap and remembers the request in
    // changeDurationOnEnable, while its neighbours reach 350.
    strip.slots[4]->node()->SetActive(false);
    strip.placement->ControlPowerUpsCycle(true);
    f.Simulate(0.5f);
    EXPECT_TRUE(strip.slots[4]->changeDurationOnEnable);
    EXPECT_FLOAT_EQ(strip.lap(4), 5.0f);
    EXPECT_FLOAT_EQ(strip.lap(3), 350.0f);

    strip.slots[4]->node()->SetActive(true);
    // Cleared by the activation itself, before another frame; the change then takes its usual 0.2
    // s from this moment.
    EXPECT_FALSE(strip.slots[4]->changeDurationOnEnable);
    f.Simulate(0.25f);
    EXPECT_FLOAT_EQ(strip.lap(4), 350.0f);
}

TEST(PowerUpStrip, ThePathRunsThroughItsPointNodesAsALoop) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    ASSERT_EQ(strip.path->points().size(), strip.points.size());
    for (size_t i = 0; i < strip.points.size(); ++i)
        EXPECT_EQ(strip.path->points()[i].position, strip.points[i]->position()) << i;
    // Being closed, the path runs on from the last point to the first, and fraction 0 lies on the
    // first point.
    EXPECT_TRUE(strip.path->closed());
    EXPECT_LT(glm::distance(strip.path->EvaluatePosition(0.0), strip.points[0]->position()), 1e-4f);
}

TEST(PowerUpStrip, TheSlotsRectangleSitsOnItsPlaceOnThePathScaledWithIt) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    // Size grows along the lap from half to one and a half times: a slot at 0.25 has scale 0.75
    // and a rectangle 75 wide. The curve is set before the first frame so that it applies from the
    // start.
    for (UI_PowerUp_PlaceHolder* slot : strip.slots)
        slot->scaleCurve = Curve::Linear(0, 0.5f, 1, 1.5f);
    f.Frames(3);
    f.Simulate(0.7f);
    for (UI_PowerUp_PlaceHolder* slot : strip.slots) {
        const auto* rectangle = slot->node()->GetComponent<Group>();
        const Vec3 at = slot->node()->position();
        // The rectangle takes only x and y from the node; depth is dropped.
        EXPECT_EQ(rectangle->position, Vec2(at.x, at.y)) << slot->placeHolderIndex;
        const float scale = 0.5f + static_cast<float>(slot->percent);
        EXPECT_NEAR(rectangle->size.x, 100.0f * scale, 0.01f) << slot->placeHolderIndex;
        EXPECT_NEAR(rectangle->size.y, 100.0f * scale, 0.01f) << slot->placeHolderIndex;
    }
}

using PowerUp = PowerUpType::PowerUp;

// The icon rides on `slot`: a child of its node, centred, unscaled, shown, and the slot carries
// its power-up.
void ExpectOn(const test::StripFixture& strip, PowerUp id, const UI_PowerUp_PlaceHolder* slot) {
    const UI_PowerUp* icon = strip.icon(id);
    // Stops this helper before a null slot is read. A fatal failure returns from the helper alone,
    // so the calling test goes on.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(icon->node()->parent(), slot->node()) << static_cast<int>(id);
    EXPECT_EQ(icon->node()->localPosition(), Vec3(0.0f));
    EXPECT_EQ(icon->node()->localScale(), Vec3(1.0f));
    EXPECT_TRUE(icon->node()->activeInHierarchy());
    EXPECT_EQ(slot->registeredPowerUp, id);
}

// Earning asks for the slot nearest the cast mark that is still short of 0.9 of the lap.
void ExpectLeadSlot(const test::StripFixture& strip, const UI_PowerUp_PlaceHolder* chosen) {
    ASSERT_NE(chosen, nullptr);
    EXPECT_GT(chosen->percent, 0.0);
    EXPECT_LT(chosen->percent, 0.9);
    for (const UI_PowerUp_PlaceHolder* s : strip.slots) {
        // Slots at 0.9 or beyond are out of the running however far along they are. With slots a
        // sixth apart, one at 0.92 is passed over for the one at about 0.75.
        if (s->percent < 0.9) {
            EXPECT_LE(s->percent, chosen->percent) << s->placeHolderIndex;
        }
    }
}

// Counts the occupied slots, so a power-up left registered on its former slot after a move shows
// up as one too many.
void ExpectCarried(const test::StripFixture& strip, int carried) {
    int count = 0;
    for (const UI_PowerUp_PlaceHolder* s : strip.slots)
        count += s->registeredPowerUp != PowerUp::None;
    EXPECT_EQ(count, carried);
}

TEST(PowerUpStrip, EarnedPowerUpsLengthenTheLapAndSpreadEvenlyFromTheLeadSlot) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    f.Frames(3);
    // Moves the strip by about 0.08 of a lap, taking slot 5 from 0.83 to about 0.91, past the 0.9
    // limit, so the lead falls to a slot behind it.
    f.Simulate(0.4f);

    // The cue does its work during the call: the lap, the icon and the slots are checked without
    // running a frame.
    cues::PowerUpEarned().Raise(UpgradeID::Slam);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 5.0f) << i;
    const UI_PowerUp_PlaceHolder* slam = strip.SlotOf(PowerUp::Slam);
    ExpectLeadSlot(strip, slam);
    ExpectOn(strip, PowerUp::Slam, slam);
    ExpectCarried(strip, 1);

    f.Simulate(1.3f);
    cues::PowerUpEarned().Raise(UpgradeID::Wolf);  // upgrade 11, power-up 7
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 10.0f) << i;
    const UI_PowerUp_PlaceHolder* wolf = strip.SlotOf(PowerUp::Wolf);
    ExpectLeadSlot(strip, wolf);
    ExpectOn(strip, PowerUp::Wolf, wolf);
    // The newest power-up takes the lead slot and the earlier ones are moved relative to it. Two
    // on six slots are three apart, so from slot 4 the other goes to (4 + 3) % 6 = 1.
    ExpectOn(strip, PowerUp::Slam, strip.slots[(wolf->placeHolderIndex + 3) % 6]);
    ExpectCarried(strip, 2);

    f.Simulate(2.9f);
    cues::PowerUpEarned().Raise(UpgradeID::DamageWisp);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 15.0f) << i;
    const UI_PowerUp_PlaceHolder* wisp = strip.SlotOf(PowerUp::DamageWisp);
    ExpectLeadSlot(strip, wisp);
    ExpectOn(strip, PowerUp::DamageWisp, wisp);
    // Three on six slots are two apart: Wolf sits two on from the newest and Slam four on.
    ExpectOn(strip, PowerUp::Slam, strip.slots[(wisp->placeHolderIndex + 4) % 6]);
    ExpectOn(strip, PowerUp::Wolf, strip.slots[(wisp->placeHolderIndex + 2) % 6]);
    ExpectCarried(strip, 3);
    ASSERT_EQ(strip.placement->activatedPowerUps.size(), 3u);
    // The list keeps the order of earning, whichever slots the icons have moved to.
    EXPECT_EQ(strip.placement->activatedPowerUps[0].get(), strip.icon(PowerUp::Slam));
    EXPECT_EQ(strip.manager->lastActivePowerUpIndex, 3);

    // The icons ride on their slots round the lap.
    f.Simulate(1.0f);
    for (PowerUp id : {PowerUp::Slam, PowerUp::Wolf, PowerUp::DamageWisp})
        EXPECT_EQ(strip.icon(id)->node()->position(), strip.SlotOf(id)->node()->position());
}

TEST(PowerUpStrip, APowerUpEarnedBeforeTheSlotsMoveFindsNoPlace) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    log::ClearCaptured();
    // No frame has run, so no slot is activated and none can be chosen. The icon must stay hidden
    // under its first parent, with nothing registered on the strip.
    strip.manager->ActivateNewPowerUp(UpgradeID::GunPowder);
    ASSERT_FALSE(log::RecentErrors().empty());
    EXPECT_EQ(log::RecentErrors().back(), "No Valid PlaceHolder Found");
    EXPECT_TRUE(strip.placement->activatedPowerUps.empty());
    EXPECT_EQ(strip.icon(PowerUp::GunPowder)->node()->parent(), strip.iconParent);
    EXPECT_FALSE(strip.icon(PowerUp::GunPowder)->node()->activeInHierarchy());
    ExpectCarried(strip, 0);
    EXPECT_FLOAT_EQ(strip.placement->latestCycleDuration, 5.0f) << "the lap still counts it";
}

TEST(PowerUpStrip, OtherSlotsCountOnRoundTheSixAndAMissingOneIsNamed) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    struct Row {
        int previous, increase, expected;
    };
    // The index wraps at six: 4 + 3 = 7 gives 1, 5 + 4 = 9 gives 3, and 3 + 3 gives 0.
    for (Row row : {Row{0, 3, 3}, Row{4, 3, 1}, Row{5, 4, 3}, Row{2, 2, 4}, Row{3, 3, 0}}) {
        UI_PowerUp_PlaceHolder* slot =
            strip.placement->GetOtherPlaceHolder(row.previous, row.increase);
        ASSERT_NE(slot, nullptr) << row.previous << " + " << row.increase;
        EXPECT_EQ(slot->placeHolderIndex, row.expected) << row.previous << " + " << row.increase;
    }
    // Asking for 4 + 3 now wants the erased slot 1. The list still has an entry at position 1, so
    // a null result shows that slots are matched by placeHolderIndex, not by position.
    strip.placement->powerUp_PlaceHolders.erase(strip.placement->powerUp_PlaceHolders.begin() + 1);
    log::ClearCaptured();
    EXPECT_EQ(strip.placement->GetOtherPlaceHolder(4, 3), nullptr);
    ASSERT_EQ(log::RecentErrors().size(), 1u);
    EXPECT_EQ(log::RecentErrors().back(), "Place holder is null");
}

TEST(PowerUpStrip, ACastHoldsTheStripNearlyStillForAMomentThenItRunsOn) {
    test::SceneFixture f;
    test::StripFixture strip(f);
    f.Frames(3);
    strip.placement->ResetPlaceHolders(2);
    strip.placement->StopPowerUpsCycle();
    // The hold counts from the start of the slow-down: it just reaches the paused lap.
    float slowest = 0.0f;
    // 24 frames are 0.4 s: long enough for the slow-down and the start of the return, too short
    // for the return to finish. The peak falls inside this window, so it is tracked frame by
    // frame.
    for (int frame = 0; frame < 24; ++frame) {
        f.Frames(1);
        slowest = std::max(slowest, strip.lap(5));
    }
    EXPECT_FLOAT_EQ(slowest, 350.0f);
    EXPECT_LT(strip.lap(5), 350.0f) << "on its way back after a quarter second";
    // The strip returns to the 10 s set for two power-ups, not to the first 5 s.
    f.Simulate(0.3f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 10.0f) << i;
}

struct JumpingHero : ::testing::Test {
    test::HeroFixture hero;
    // Built in the hero's own scene, so it must be declared after the hero: members are
    // initialised in order of declaration.
    test::StripFixture strip{hero.f};
    Joystick* stick = nullptr;

    void SetUp() override {
        Node* ground = hero.f.Spawn("Ground");
        ground->layer = hero.f.engine().layers().NameToLayer("Ground");
        ground->SetPosition(Vec3(0, -0.5f, 0));
        // One unit thick and centred at -0.5, so its top lies at height 0.
        ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
        auto* events = hero.f.Spawn("Events")->AddComponent<GameEvents>();
        stick = hero.f.Spawn("Joystick")->AddComponent<Joystick>();
        hero.Start();
        // The round's level opens frozen, so the round is started before the frames that set the
        // slots moving.
        events->StartRound();
        stick->SetScriptedAxes(Vec2(1, 0));
        hero.f.Frames(3);
    }
};

TEST_F(JumpingHero, TheJumpNearlyStopsTheStripAndItsEndRestoresIt) {
    hero.brain->PerformReleaseJump();
    ASSERT_TRUE(hero.brain->releaseJumping);
    float slowest = 0.0f;
    // Bounded at 120 frames, or 2 s, so a jump that never ends fails the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 120 && hero.brain->releaseJumping; ++frame) {
        hero.f.Frames(1);
        slowest = std::max(slowest, strip.lap(0));
    }
    EXPECT_FALSE(hero.brain->releaseJumping) << "the jump ended by its own event";
    EXPECT_GT(slowest, 150.0f);
    hero.f.Simulate(0.25f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 5.0f) << i;
}

TEST_F(JumpingHero, DeathDuringTheJumpRestoresTheStrip) {
    hero.brain->PerformReleaseJump();
    // Three frames are 0.05 s, so the hero dies while the strip is still slowing down and the
    // restore has to replace a running change.
    hero.f.Frames(3);
    EXPECT_GT(strip.lap(0), 5.0f);
    hero.brain->TakeDamage(1e6f, Vec3(0));
    hero.f.Simulate(0.25f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(strip.lap(i), 5.0f) << i;
    // A further second gives any leftover slow-down or late end of the jump time to show itself.
    hero.f.Simulate(1.0f);
    EXPECT_FLOAT_EQ(strip.lap(0), 5.0f) << "nothing slowed it again while dead";
}

}  // namespace
}  // namespace gf
