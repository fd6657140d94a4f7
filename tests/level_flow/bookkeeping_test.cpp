// The level's ledger: the totals it counts at level start, the gate and area it points at, the
// portal it opens, and the guide it turns.
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "level_flow/portal.h"
#include "platform/reflect/type_builder.h"

namespace gf {

// Reads what the level start made in its own first-enabled step, in the default band, as the
// off-screen indicator and the experience bar do.
class LevelStartReader final : public Component {
    GF_TYPE(LevelStartReader)

public:
    static void Describe(TypeBuilder<LevelStartReader>&) {}
    // Asks only for instances that already exist. If the manager is missing, xp stays at -1, which
    // cannot be taken for a real total, and the pointers stay null.
    void OnFirstEnabled() override {
        const Ai_Manager* manager = Ai_Manager::Existing();
        firstGate = manager ? manager->GetNextGateTransform() : nullptr;
        xp = manager ? manager->availableXp : -1.0f;
        const PlayerGuide* guide = PlayerGuide::Existing();
        guideTarget = guide ? guide->guideTarget.get() : nullptr;
    }
    Node* firstGate = nullptr;
    Node* guideTarget = nullptr;
    float xp = -1.0f;
};
GF_REGISTER(LevelStartReader)

namespace {

using test::LevelFixture;

// The last three fields are the expected results; firstWaveClones covers only the first wave,
// while xp and enemies cover the whole level.
struct TotalsCase {
    const char* name;
    std::vector<Ai_Wave> waves;
    int placed;        // hand-placed enemies of xp 50, switched on
    int placedAsleep;  // hand-placed enemies switched off at level start
    float xp;
    int enemies;
    size_t firstWaveClones;
};

TEST(LevelTotals, CountsWavesAndHandPlacedEnemiesAfterTheTripleShotCorrection) {
    // A mini brings 70, so two minis and a tank make 270 with 130 for the tank, and four placed
    // enemies of 50 raise that to 470. Three triple-shot flyers are cut down to one, worth 250,
    // and the corrected number is what counts in xp, enemies and clones alike.
    const TotalsCase cases[] = {
        {"two minis and a tank", {Ai_Wave{.mini = 2, .tank = 1}}, 0, 0, 270.0f, 3, 3},
        {"and four placed of 50", {Ai_Wave{.mini = 2, .tank = 1}}, 4, 0, 470.0f, 7, 3},
        {"switched-off placed ones do not count",
         {Ai_Wave{.mini = 2, .tank = 1}},
         4,
         2,
         470.0f,
         7,
         3},
        {"three triple-shot flyers bring one", {Ai_Wave{.flyingTriple = 3}}, 0, 0, 250.0f, 1, 1},
        {"every kind",
         {Ai_Wave{.mini = 1, .dodge = 1, .flying = 1, .flyingTriple = 1, .tank = 1, .grab = 1},
          Ai_Wave{}},
         0,
         0,
         880.0f,
         6,
         6},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFixture level;
        Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), c.waves);
        for (int i = 0; i < c.placed; ++i) level.Placed(Vec3(2.0f * i, 0.0f, 5.0f));
        // These add nothing: the case with four awake and two asleep expects the same 470 and 7 as
        // the case with four alone.
        for (int i = 0; i < c.placedAsleep; ++i)
            level.Placed(Vec3(-3.0f, 0.0f, 5.0f), nullptr, false);
        level.Start();
        EXPECT_FLOAT_EQ(level.manager->availableXp, c.xp);
        EXPECT_EQ(level.manager->wholeEnemiesCount, c.enemies);
        // An empty wave keeps its own, empty list, so the lists can be indexed by wave number; the
        // last case has two waves and needs two lists.
        ASSERT_EQ(area->initializedBrains.size(), c.waves.size());
        EXPECT_EQ(area->initializedBrains[0].size(), c.firstWaveClones);
        // Parked off the playfield, switched off, each wave under a root node of its own.
        Node* parent = level.f.scene().FindPath("wave parent 0");
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->parent(), nullptr);
        EXPECT_EQ(parent->childCount(), c.firstWaveClones);
        for (const auto& e : area->initializedBrains[0]) {
            ASSERT_TRUE(e);
            EXPECT_FALSE(e->node()->activeInHierarchy());
            EXPECT_EQ(e->node()->position(), Vec3(-100.0f, -100.0f, -250.0f));
        }
        // The start runs once.
        level.manager->StartLevel();
        // A second count on top of the first would double the total, so both calls must leave it
        // as it was.
        level.manager->CalculateAvailableXp();
        EXPECT_FLOAT_EQ(level.manager->availableXp, c.xp);
    }
}

TEST(LevelStart, WavesThenTotalsThenTheGuideBeforeAnyReaderWhateverTheOrderOfNodes) {
    // The reader's node is built once before and once after the areas; the same results both times
    // show that the level start does not depend on the order of creation.
    for (bool readerFirst : {true, false}) {
        SCOPED_TRACE(readerFirst ? "reader built first" : "reader built last");
        LevelFixture level;
        LevelStartReader* reader = nullptr;
        if (readerFirst) reader = level.f.Spawn("Reader")->AddComponent<LevelStartReader>();
        Ai_CircleArea* first = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.flyingTriple = 2}});
        level.Area(Vec3(0.0f, 0.0f, 50.0f), {Ai_Wave{.mini = 1}}, 6.0f, "Second");
        if (!readerFirst) reader = level.f.Spawn("Reader")->AddComponent<LevelStartReader>();
        level.Start();
        EXPECT_EQ(reader->firstGate, first->EnterAreaGateParent.get());
        EXPECT_EQ(reader->guideTarget, first->EnterAreaGateParent.get());
        // The two triple-shot flyers of the first area have become one, worth 250, and the mini of
        // the second area adds 70, so the total takes in both areas.
        EXPECT_FLOAT_EQ(reader->xp, 250.0f + 70.0f);
        // Each area brings an entry and an exit gate, so two areas give four.
        EXPECT_EQ(level.manager->gates.size(), 4u);
    }
}

TEST(LevelRoute, GateAndAreaIndicesAdvanceAndStopAtTheLastGateAndTheGuideFollows) {
    LevelFixture level;
    Ai_CircleArea* a0 = level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = 1}});
    Ai_CircleArea* a1 = level.Area(Vec3(0.0f, 0.0f, 50.0f), {Ai_Wave{.mini = 1}}, 6.0f, "A1");
    level.Start();
    const Vec3 c0 = a0->CenterPosition(), c1 = a1->CenterPosition();
    struct Step {
        int gate, area;
        Node* next;
        Vec3 center;
    };
    // Row n is the state after n gate passes, beginning with the untouched level. The area index
    // changes only when the second area's entry gate is passed, in row 3, so on the way between
    // the areas the centre is still that of the first. The last row repeats row 3, because a pass
    // beyond the last gate changes nothing.
    const Step steps[] = {
        {0, 0, a0->EnterAreaGateParent.get(), c0}, {1, 0, a0->ExitAreaGateParent.get(), c0},
        {2, 0, a1->EnterAreaGateParent.get(), c0}, {3, 1, a1->ExitAreaGateParent.get(), c1},
        {3, 1, a1->ExitAreaGateParent.get(), c1},
    };
    for (size_t pass = 0; pass < std::size(steps); ++pass) {
        SCOPED_TRACE(pass);
        if (pass > 0) level.manager->OnGatePassed();
        EXPECT_EQ(level.manager->lastGateIndex, steps[pass].gate);
        EXPECT_EQ(level.manager->lastAreaIndex, steps[pass].area);
        EXPECT_EQ(level.manager->GetNextGateTransform(), steps[pass].next);
        EXPECT_EQ(level.guide->guideTarget.get(), steps[pass].next);
        EXPECT_EQ(level.manager->GetCurrentAreaCenter(), steps[pass].center);
    }
}

// A bare portal without collider or middle point, enough for a test that opens it but never walks
// in. It rises in one second.
Portal* SpawnPortal(LevelFixture& level) {
    Node* n = level.f.Spawn("Portal", level.level);
    auto* portal = n->AddComponent<Portal>();
    portal->appearDuration = 1.0f;
    return portal;
}

TEST(LevelRoute, TheLastDeathOpensThePortalOnceAndTurnsTheGuideToItForGood) {
    LevelFixture level;
    // The area has no waves and adds no enemies to the total; its entry gate gives the guide
    // something to point at before the portal opens.
    Ai_CircleArea* area = level.Area(Vec3(0.0f, 0.0f, 20.0f), {});
    EnemyBrainBase* a = level.Placed(Vec3(0.0f, 0.0f, 5.0f));
    EnemyBrainBase* b = level.Placed(Vec3(2.0f, 0.0f, 5.0f));
    // Hangs under a root node of its own instead of the level's node, so the total below is 2 and
    // not 3.
    EnemyBrainBase* stray = level.Placed(Vec3(4.0f, 0.0f, 5.0f), level.f.Spawn("Elsewhere"));
    Portal* portal = SpawnPortal(level);
    level.Start();
    ASSERT_EQ(level.manager->wholeEnemiesCount, 2);

    // The reports are made by hand and the enemies stay unhurt, so the ledger must tell a repeated
    // report by the enemy passed in.
    level.manager->ReceiveDeathReport(50, 0.0f, a);
    level.manager->ReceiveDeathReport(50, 0.0f, a);  // the same enemy again counts nothing
    EXPECT_EQ(level.manager->killedEnemiesByPlayer, 1);
    EXPECT_EQ(level.manager->GetEnemiesSlainCount(), 1);
    EXPECT_FALSE(level.manager->portalOpened);
    EXPECT_EQ(level.guide->guideTarget.get(), area->EnterAreaGateParent.get());

    // The second different enemy brings the kills up to the total of 2. The portal counts as
    // opened and the guide turns within this call, before a frame has run.
    level.manager->ReceiveDeathReport(50, 1.0f, b);
    EXPECT_TRUE(level.manager->portalOpened);
    EXPECT_EQ(level.guide->guideTarget.get(), portal->node());
    level.Simulate(1.2f);
    ASSERT_TRUE(portal->active);
    const Vec3 risen = portal->node()->localScale();
    EXPECT_NEAR(risen.x, portal->appearScale, 1e-3f);

    // A death past the total does not replay the rise; a gate pass leaves the guide alone.
    level.manager->ReceiveDeathReport(50, 0.0f, stray);
    level.Frames(1);
    // The stray was left out of the total, yet its death is still counted, so the kills may go
    // past the total.
    EXPECT_EQ(level.manager->killedEnemiesByPlayer, 3);
    EXPECT_EQ(portal->node()->localScale(), risen);
    level.manager->OnGatePassed();
    // Once the portal is open a pass no longer moves the gate index either, so the guide is not
    // sent back to a gate.
    EXPECT_EQ(level.manager->lastGateIndex, 0);
    EXPECT_EQ(level.guide->guideTarget.get(), portal->node());
}

TEST(LevelRoute, AKilledEnemyReportsItselfOnce) {
    LevelFixture level;
    // The mini of this wave makes the total 2, so the single kill below does not complete the
    // level.
    level.Area(Vec3(0.0f, 0.0f, 20.0f), {Ai_Wave{.mini = 1}});
    EnemyBrainBase* a = level.Placed(Vec3(0.0f, 0.0f, 5.0f));
    level.Start();
    level.Frames(1);
    a->TakeDamage(1000.0f);
    // Hits an enemy that is already dead, which must not lead to a second report.
    a->TakeDamage(1000.0f);
    // Leaves time for a late second report to show up before the counts are read.
    level.Simulate(0.5f);
    EXPECT_EQ(level.manager->killedEnemiesByPlayer, 1);
    EXPECT_EQ(level.manager->GetEnemiesSlainCount(), 1);
}

}  // namespace
}  // namespace gf
