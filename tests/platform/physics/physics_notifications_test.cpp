// Trigger and contact notifications: sequences, order, and colliders leaving mid-overlap.
#include <gtest/gtest.h>

#include "physics_test_helpers.h"
#include "platform/reflect/type_builder.h"

namespace gf::test {
namespace {

// A static trigger gate at the origin and a kinematic "Hero" moved through it by its transform.
class GateStory : public ::testing::Test {
protected:
    void SetUp() override {
        gate = PlaceBox(f, "Gate", Vec3(0, 1, 0), Vec3(2, 2, 0.5f));
        gate->SetTrigger(true);
        Record(gate->node(), log);
        hero = PlaceSphere(f, "Hero", Vec3(0, 1, -5), 0.5f, "Player");
        hero->node()->AddComponent<Rigidbody>()->SetKinematic(true);
        Record(hero->node(), log);
    }
    // Walks the hero along z at 5 units a second until it reaches `z`.
    void WalkTo(float z) {
        while (hero->node()->position().z < z) {
            Vec3 p = hero->node()->position();
            p.z = std::min(z, p.z + 5.0f / 60.0f);
            hero->node()->SetPosition(p);
            f.Frames(1);
        }
        f.Simulate(0.05f);
    }

    SceneFixture f;
    std::vector<std::string> log;
    BoxCollider* gate = nullptr;
    SphereCollider* hero = nullptr;
};

TEST_F(GateStory, EnterStayLeaveInOrderOnBothNodes) {
    WalkTo(5.0f);
    ASSERT_GE(log.size(), 6u);
    // Both sides hear each event, the gate (created first) before the hero.
    EXPECT_EQ(log[0], "Gate entered Hero");
    EXPECT_EQ(log[1], "Hero entered Gate");
    EXPECT_EQ(log[log.size() - 2], "Gate left Hero");
    EXPECT_EQ(log[log.size() - 1], "Hero left Gate");
    EXPECT_EQ(Count(log, "Gate entered Hero"), 1);
    EXPECT_EQ(Count(log, "Gate left Hero"), 1);
    // The hero spends (1.0 + 0.5) / 5 s = 0.3 s, about 15 steps, inside: stays on every step
    // after the entering one.
    EXPECT_NEAR(Count(log, "Gate stayed Hero"), 14, 2);
    EXPECT_EQ(Count(log, "Gate stayed Hero"), Count(log, "Hero stayed Gate"));
    for (size_t i = 2; i + 2 < log.size(); ++i)
        EXPECT_NE(log[i].find("stayed"), std::string::npos) << log[i];
}

TEST_F(GateStory, DeactivatedPartnerGetsNoStaleCallbacksAndReentersWhenBack) {
    WalkTo(0.0f);
    ASSERT_EQ(Count(log, "Gate entered Hero"), 1);
    hero->node()->SetActive(false);
    log.clear();
    f.Simulate(0.2f);
    EXPECT_TRUE(log.empty()) << log.front();  // no "left", no "stayed"

    hero->node()->SetActive(true);
    f.Simulate(0.05f);
    EXPECT_EQ(Count(log, "Gate entered Hero"), 1);
    EXPECT_EQ(Count(log, "Gate left Hero"), 0);
}

TEST_F(GateStory, DisabledTriggerStopsNotifyingAndDestroyedNodeLeavesCleanly) {
    WalkTo(0.0f);
    gate->SetEnabled(false);
    log.clear();
    f.Simulate(0.1f);
    EXPECT_TRUE(log.empty());
    gate->SetEnabled(true);
    f.Simulate(0.05f);
    EXPECT_EQ(Count(log, "Hero entered Gate"), 1);

    hero->node()->Destroy();
    log.clear();
    f.Simulate(0.2f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PhysicsOf(f.engine()).stats().touchingPairs, 0);
}

// A component that switches its partner off from inside a callback.
class Switcher final : public Component {
    GF_TYPE(Switcher)
public:
    Node* victim = nullptr;
    void OnTriggerEntered(Collider&) override {
        if (victim) victim->SetActive(false);
    }
};

TEST_F(GateStory, APartnerSwitchedOffDuringTheDispatchHearsNothingMore) {
    gate->node()->AddComponent<Switcher>()->victim = hero->node();
    WalkTo(0.0f);
    // The gate's recorder came first and heard the entry; the switcher then took the hero out,
    // so the hero's own components never hear of it.
    EXPECT_EQ(Count(log, "Gate entered Hero"), 1);
    EXPECT_EQ(Count(log, "Hero entered Gate"), 0);
    EXPECT_FALSE(hero->inWorld());
}

TEST_F(GateStory, LayersTheMatrixKeepsApartNeverMeet) {
    // content/layers.json: "Projectile" ignores "Player".
    gate->node()->layer = Layer(f, "Projectile");
    WalkTo(5.0f);
    EXPECT_TRUE(log.empty());
}

TEST(ContactTest, StaticCollidersNeverPairWithStaticTriggers) {
    SceneFixture f;
    std::vector<std::string> log;
    auto* zone = PlaceBox(f, "Zone", Vec3(0), Vec3(4));
    zone->SetTrigger(true);
    Record(zone->node(), log);
    Record(PlaceBox(f, "Rock", Vec3(0), Vec3(1))->node(), log);  // no body: static
    auto* moved = PlaceSphere(f, "Post", Vec3(10, 0, 0), 0.5f);  // static, moved by transform
    Record(moved->node(), log);
    f.Simulate(0.1f);
    moved->node()->SetPosition(Vec3(0.5f, 0, 0));
    f.Simulate(0.2f);
    EXPECT_TRUE(log.empty()) << log.front();
    // A kinematic body makes it a pair.
    moved->node()->AddComponent<Rigidbody>()->SetKinematic(true);
    f.Simulate(0.1f);
    EXPECT_EQ(Count(log, "Zone entered Post"), 1);
    EXPECT_EQ(Count(log, "Zone entered Rock"), 0);
}

// A gate's trigger as the levels have them: a kinematic body's box lying on the ground, its
// notifications written to `log`.
BoxCollider* PlaceGate(SceneFixture& f, std::vector<std::string>& log) {
    auto* gate = PlaceBox(f, "Gate", Vec3(0, 1, 0), Vec3(4, 2, 4));
    gate->node()->AddComponent<Rigidbody>()->SetKinematic(true);
    gate->SetTrigger(true);
    Record(gate->node(), log);
    return gate;
}

// A trigger that has stood still for a while (and a crate resting in it) is left out of the
// step's work; what moves into it, out of it or comes into the world there must still be seen,
// and what rests in it must keep staying.
TEST(ContactTest, AStillTriggerSeesWhatMovesOrComesInAndKeepsWhatRestsInIt) {
    SceneFixture f;
    std::vector<std::string> log;
    PlaceGround(f);
    PlaceGate(f, log);
    auto* crate = PlaceBox(f, "Crate", Vec3(1, 0.6f, 0), Vec3(1));
    Rigidbody* crateBody = crate->node()->AddComponent<Rigidbody>();
    auto* post = PlaceSphere(f, "Post", Vec3(10, 1, 0), 0.5f);  // static, moved by transform
    f.Simulate(3.0f);
    EXPECT_TRUE(crateBody->isSleeping());
    EXPECT_EQ(Count(log, "Gate entered Crate"), 1);
    EXPECT_EQ(Count(log, "Gate entered Ground"), 1);
    log.clear();
    f.Simulate(0.5f);
    EXPECT_EQ(Count(log, "Gate left Crate"), 0);
    EXPECT_GT(Count(log, "Gate stayed Crate"), 0);
    EXPECT_GT(Count(log, "Gate stayed Ground"), 0);
    post->node()->SetPosition(Vec3(1.5f, 1, 1.5f));
    f.Simulate(0.1f);
    EXPECT_EQ(Count(log, "Gate entered Post"), 1);
    f.Simulate(0.5f);
    post->node()->SetPosition(Vec3(2.53f, 1, 0));  // bounds still overlapping, shapes apart
    f.Simulate(0.1f);
    EXPECT_EQ(Count(log, "Gate left Post"), 1);
    f.Simulate(0.5f);
    PlaceBox(f, "Rock", Vec3(-1, 0.5f, -1), Vec3(0.5f));
    f.Simulate(0.1f);
    EXPECT_EQ(Count(log, "Gate entered Rock"), 1);
    EXPECT_EQ(Count(log, "Gate left Crate"), 0);
}

// A static solid moved by its transform wakes the still triggers it reaches, however many
// triggers the world has (a few are looked at one by one, many through the broadphase).
TEST(ContactTest, AMovedStaticSolidWakesTheStillTriggerItReachesAmongFewOrMany) {
    for (const int others : {0, 3, 40}) {
        SceneFixture f;
        std::vector<std::string> log;
        PlaceGround(f);
        PlaceGate(f, log);
        for (int i = 0; i < others; ++i)
            PlaceBox(f, "Far" + std::to_string(i), Vec3(30.0f + 3.0f * i, 1, 30), Vec3(1))
                ->SetTrigger(true);
        auto* post = PlaceSphere(f, "Post", Vec3(10, 1, 0), 0.5f);
        f.Simulate(1.0f);
        post->node()->SetPosition(Vec3(1.5f, 1, 1.5f));
        f.Simulate(0.1f);
        EXPECT_EQ(Count(log, "Gate entered Post"), 1) << others << " other triggers";
        f.Simulate(0.5f);
        post->node()->SetPosition(Vec3(10, 1, 0));
        f.Simulate(0.1f);
        EXPECT_EQ(Count(log, "Gate left Post"), 1) << others << " other triggers";
    }
}

// A kinematic body's move looks for its pairs only among the moving bodies and triggers (a few
// one by one, many through Bullet's trees): a still trigger and a sleeping crate on its way
// must be met, entered, left and pushed alike, while another kinematic body it passes through
// makes no pair at all.
TEST(ContactTest, AKinematicBodyMeetsTheTriggersAndBodiesOnItsWayAmongFewOrManyMovers) {
    for (const int others : {0, 80}) {
        SceneFixture f;
        std::vector<std::string> log;
        PlaceGround(f);
        for (int i = 0; i < others; ++i)
            PlaceBox(f, "Far" + std::to_string(i), Vec3(30.0f + 3.0f * i, 1, 30), Vec3(1))
                ->SetTrigger(true);
        auto* gate = PlaceBox(f, "Gate", Vec3(0, 1, 0), Vec3(4, 2, 1));
        gate->SetTrigger(true);
        Record(gate->node(), log);
        auto* crate = PlaceBox(f, "Crate", Vec3(0, 0.5f, 4), Vec3(1));
        Rigidbody* crateBody = crate->node()->AddComponent<Rigidbody>();
        Record(crate->node(), log);
        auto* post = PlaceBox(f, "Post", Vec3(0, 1, -3), Vec3(1));
        post->node()->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* ram = PlaceBox(f, "Ram", Vec3(0, 0.75f, -6), Vec3(1, 1.5f, 1));
        ram->node()->AddComponent<Rigidbody>()->SetKinematic(true);
        Record(ram->node(), log);
        f.Simulate(3.0f);
        ASSERT_TRUE(crateBody->isSleeping()) << others << " other movers";
        const PhysicsStats still = PhysicsOf(f.engine()).stats();
        for (int i = 0; i < 240; ++i) {  // 12 units at 3 a second
            ram->node()->SetPosition(ram->node()->position() + Vec3(0, 0, 3.0f / 60.0f));
            f.Frames(1);
            const float z = ram->node()->position().z;
            if (z < -2.0f && z > -4.0f) {
                EXPECT_EQ(PhysicsOf(f.engine()).stats().touchingPairs, still.touchingPairs)
                    << others << " other movers: the ram through the post";
            }
        }
        EXPECT_EQ(Count(log, "Gate entered Ram"), 1) << others << " other movers";
        EXPECT_EQ(Count(log, "Gate left Ram"), 1) << others << " other movers";
        EXPECT_GE(Count(log, "Crate collided Ram"), 1) << others << " other movers";
        EXPECT_GT(crate->node()->position().z, 5.0f) << others << " other movers";
    }
}

TEST(ContactTest, ABallLandingReportsOneCollisionWithPointsAndNormalsToBoth) {
    SceneFixture f;
    std::vector<std::string> log;
    auto* ground = PlaceGround(f);
    Recorder* groundRec = Record(ground->node(), log);
    auto* ball = PlaceSphere(f, "Ball", Vec3(0, 2, 0), 0.5f);
    ball->node()->AddComponent<Rigidbody>();
    Recorder* ballRec = Record(ball->node(), log);
    f.Simulate(2.0f);

    ASSERT_EQ(Count(log, "Ball collided Ground"), 1);
    ASSERT_EQ(Count(log, "Ground collided Ball"), 1);
    const Collision& seenByBall = ballRec->collisions.front();
    EXPECT_EQ(seenByBall.collider, ground);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GE(seenByBall.contactCount, 1);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-3f);  // pushes the ball up
    EXPECT_GT(seenByBall.relativeVelocity.y, 3.0f);  // the ground comes up at the falling ball
    const Collision& seenByGround = groundRec->collisions.front();
    EXPECT_EQ(seenByGround.collider, ball);
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(ball->node()->position().y, 0.5f, 0.02f);  // resting on the ground
}

// Several balls fall into one trigger in the same step; the order follows creation order,
// and two runs agree entry by entry.
std::vector<std::string> RunPool() {
    SceneFixture f;
    std::vector<std::string> log;
    PlaceGround(f);
    auto* pool = PlaceBox(f, "Pool", Vec3(0, 0.5f, 0), Vec3(10, 1, 10));
    pool->SetTrigger(true);
    Record(pool->node(), log);
    for (int i = 0; i < 6; ++i) {
        auto* ball =
            PlaceSphere(f, "Ball" + std::to_string(i), Vec3(float(i) - 3.0f, 3.0f, 0), 0.4f);
        ball->node()->AddComponent<Rigidbody>();
        Record(ball->node(), log);
    }
    f.Simulate(1.5f);
    return log;
}

TEST(ContactTest, NotificationOrderIsDeterministic) {
    const auto first = RunPool();
    const auto second = RunPool();
    EXPECT_EQ(first, second);
    // All six enter on the same step: pairs in creation order, pool first in each pair.
    std::vector<std::string> entries;
    for (const auto& e : first)
        if (e.find("entered") != std::string::npos) entries.push_back(e);
    ASSERT_EQ(entries.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(entries[2 * i], "Pool entered Ball" + std::to_string(i));
        EXPECT_EQ(entries[2 * i + 1], "Ball" + std::to_string(i) + " entered Pool");
    }
}

}  // namespace
}  // namespace gf::test

namespace gf {
using test::Switcher;
GF_REGISTER(Switcher)
}  // namespace gf

namespace gf::test {

// Hears the trigger hooks it overrides; the type below inherits them without overriding any.
class TouchLog : public Component {
    GF_TYPE(TouchLog)
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEntered(Collider& other) override { Write("entered", other); }
    void OnTriggerStayed(Collider& other) override { Write("stayed", other); }
    void OnTriggerLeft(Collider& other) override { Write("left", other); }

private:
    void Write(const char* what, Collider& other) {
        log->push_back(std::string(what) + " " + other.node()->name());
    }
};

class InheritedTouchLog final : public TouchLog {
    GF_TYPE(InheritedTouchLog)
};

// Hears nothing: it stands beside the listeners on the same node.
class Deaf final : public Component {
    GF_TYPE(Deaf)
};

}  // namespace gf::test

namespace gf {
using test::Deaf;
using test::InheritedTouchLog;
GF_REGISTER(Deaf)
GF_REGISTER(InheritedTouchLog)
}  // namespace gf

namespace gf::test {
namespace {

TEST(ContactTest, ComponentsHearTheHooksTheirTypeInheritsWhateverStandsBesideThem) {
    // A trigger resting on what it touches step after step, a pair whose stays are told to
    // its listeners only: one that got its hooks from a base type must still be among them.
    SceneFixture f;
    std::vector<std::string> log;
    BoxCollider* gate = PlaceBox(f, "Gate", Vec3(0, 1, 0), Vec3(2, 2, 0.5f));
    gate->SetTrigger(true);
    gate->node()->AddComponent<Deaf>();
    gate->node()->AddComponent<InheritedTouchLog>()->log = &log;
    gate->node()->AddComponent<Deaf>();
    SphereCollider* hero = PlaceSphere(f, "Hero", Vec3(0, 1, 0), 0.5f, "Player");
    hero->node()->AddComponent<Rigidbody>()->SetKinematic(true);
    f.Simulate(0.2f);
    hero->node()->SetPosition(Vec3(0, 1, -5));
    f.Simulate(0.05f);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "entered Hero");
    EXPECT_EQ(log.back(), "left Hero");
    // About 0.2 s at 50 steps a second, every one after the first a stay.
    EXPECT_NEAR(Count(log, "stayed Hero"), 9, 2);
    EXPECT_EQ(Count(log, "stayed Hero") + 2, static_cast<int>(log.size()));
}

}  // namespace
}  // namespace gf::test
