// Enemy movement: stories on a 60 x 60 walkable ground with a bare hero, enemies with the plain
// brain (no kind decisions, so only the story changes their state), an agent, a collider and
// the movement of their kind.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "enemies/enemy_brain_base.h"
#include "enemies/enemy_data.h"
#include "enemies/enemy_flying_movement.h"
#include "enemies/enemy_grounded_movement.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/type_info.h"
#include "platform/tween/easing.h"
#include "player/player_brain.h"
#include "scene_fixture.h"
#include "world_builders.h"

namespace gf::test {
namespace {

// Goes into the enemy data as agentMoveSpeed; the times and distances in the stories below are
// worked out from it.
constexpr float kSpeed = 4.0f;

// What a story needs to reach on one spawned enemy. The pointers own nothing. The movement is held
// by its base type so that grounded and flying enemies share the same stories; Grounded() gives
// the derived type back.
struct Enemy {
    Node* node = nullptr;
    EnemyBrainBase* brain = nullptr;
    NavMeshAgent* agent = nullptr;
    Collider* col = nullptr;
    EnemyMovementBase* movement = nullptr;
    ILiftable* liftable = nullptr;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* grab = nullptr;
};

// Builds the world anew for each test, and Spawn() adds enemies to it. Stories then drive an enemy
// through its brain's ChangeState, TakeDamage or GetPushedAway, or through its ILiftable, and look
// at where the node and the agent end up.
class EnemyMovement : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors captured earlier would otherwise show up in a test that expects RecentErrors() to
        // be empty.
        log::ClearCaptured();
        Node* ground = f.Spawn("Ground");
        ground->layer = f.engine().layers().NameToLayer("Ground");
        // The box is 1 unit thick and centred half a unit down, so its top is at y = 0 and it
        // reaches 30 units from the origin along x and z.
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(60, 1, 60);
        // Comes after the ground has its layer, place and collider, because the mesh is built from
        // what the scene holds now, and before any agent needs a mesh to stand on.
        NavigationOf(f.engine()).Rebuild();
        ASSERT_TRUE(NavigationOf(f.engine()).hasMesh());
        heroNode = SpawnBareHero(f, Vec3(0, 0, 10))->node();
        data.agentMoveSpeed = kSpeed;
        data.health = 100.0f;
    }

    // Built switched off and then switched on, as a wave places its enemies, so that every
    // component finds its siblings when created. Faces +z, markers 3 units to either side.
    template <class Movement>
    Enemy Spawn(Vec3 at, bool body = true) {
        Enemy e;
        e.node = SpawnSleepingEnemy(f, "Enemy" + std::to_string(++spawned), at, false);
        e.brain = AddEnemyBrain<EnemyBrainBase>(e.node, data);
        e.agent = e.node->AddComponent<NavMeshAgent>();
        e.agent->acceleration = 40.0f;
        e.col = e.node->AddComponent<CapsuleCollider>();
        // The flying story passes false here to see a body added at the drop.
        if (body) e.node->AddComponent<Rigidbody>()->isKinematic = true;
        auto* movement = e.node->AddComponent<Movement>();
        e.movement = movement;
        e.liftable = e.node->GetComponent<ILiftable>();  // as the eagle finds it
        e.left = f.Spawn("Left", e.node);
        e.left->SetLocalPosition(Vec3(-3, 0, 0));
        e.right = f.Spawn("Right", e.node);
        e.right->SetLocalPosition(Vec3(3, 0, 0));
        e.grab = f.Spawn("GrabPoint", e.node);
        e.grab->SetLocalPosition(Vec3(0, 2, 0));
        movement->eagleGrabPoint = e.grab;
        // The dodge markers and the easing are set on the grounded movement alone; a plain if
        // would make the flying instantiation compile these lines too.
        if constexpr (std::is_same_v<Movement, EnemyGroundedMovement>) {
            movement->leftDodgeIndicator = e.left;
            movement->rightDodgeIndicator = e.right;
            // A known default for the hop; HopEasing replaces it after the spawn.
            movement->tweenType = Ease::Linear;
        }
        e.node->SetActive(true);
        f.Frames(1);
        e.node->SetRotation(Quat(1, 0, 0, 0));  // the brain turned it to a random heading
        return e;
    }
    // The cast is unchecked: pass only an enemy spawned with EnemyGroundedMovement.
    EnemyGroundedMovement& Grounded(const Enemy& e) {
        return static_cast<EnemyGroundedMovement&>(*e.movement);
    }

    // Distance on the ground plane. Height is left out so that a hop or the agent's offset does
    // not count as travel.
    static float Ground(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    SceneFixture f;
    EnemyData data;
    Node* heroNode = nullptr;
    // Numbers the node names, so two enemies of one test are "Enemy1" and "Enemy2".
    int spawned = 0;
};

// --- authoring ----------------------------------------------------------------------------

TEST_F(EnemyMovement, ContentAuthorsTheMarkersTheGrabPointAndTheEasingByName) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0));
    EnemyGroundedMovement& m = Grounded(e);
    // Spawn() has filled these already; emptied, they can pass the checks below only if the reads
    // set them.
    m.leftDodgeIndicator.reset();
    m.rightDodgeIndicator.reset();
    m.eagleGrabPoint.reset();
    ReadContext ctx("templates/enemies/mini.json");
    // Stands in for the loader's node lookup and resolves at once, relative to the enemy. A
    // missing node, or a non-empty message from assign, becomes an error of the context.
    ctx.requestNode = [&](const std::string& path, const std::string&,
                          const std::function<std::string(Node*)>& assign) {
        Node* n = e.node->FindRelative(path);
        const std::string error = n ? assign(n) : "no node " + path;
        if (!error.empty()) ctx.Error(error);
    };
    // Reads one field as content would. It gives false before parsing anything when the field is
    // unknown or not a setting. The scope adds the field's name to the path of any error, which is
    // where "/tweenType" below comes from.
    const auto read = [&](const char* field, const char* json) {
        const FieldInfo* info = m.typeInfo().FindField(field);
        if (!info || !info->setting) return false;
        ReadContext::Scope scope(ctx, field);
        return info->read(m, nlohmann::json::parse(json), ctx);
    };
    EXPECT_TRUE(read("leftDodgeIndicator", R"("Left")"));
    EXPECT_TRUE(read("rightDodgeIndicator", R"("Right")"));
    EXPECT_TRUE(read("eagleGrabPoint", R"("GrabPoint")"));
    EXPECT_TRUE(read("tweenType", R"("InCubic")"));
    EXPECT_TRUE(ctx.errors().empty());
    EXPECT_EQ(m.leftDodgeIndicator.get(), e.left);
    EXPECT_EQ(m.rightDodgeIndicator.get(), e.right);
    EXPECT_EQ(m.eagleGrabPoint.get(), e.grab);
    EXPECT_EQ(m.tweenType, Ease::InCubic);

    // A misspelt easing must fail with exactly one error that names the file and the field, and
    // must leave the value read before it in place.
    EXPECT_FALSE(read("tweenType", R"("InCubik")"));
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("templates/enemies/mini.json: /tweenType"), std::string::npos)
        << ctx.errors()[0];
    EXPECT_EQ(m.tweenType, Ease::InCubic);
    for (const char* runTime : {"isLifted", "tempDodge", "knockBackLerpValue"})
        EXPECT_FALSE(read(runTime, "0")) << runTime << " is run-time state, not a setting";

    // The flying movement has to offer the grab point as a setting as well, since the eagle lifts
    // both kinds.
    Enemy flyer = Spawn<EnemyFlyingMovement>(Vec3(5, 0, 0));
    const FieldInfo* grab = flyer.movement->typeInfo().FindField("eagleGrabPoint");
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(grab->setting);
}

// --- the chase and the state hooks ---------------------------------------------------------

TEST_F(EnemyMovement, TheChaseStartsOnlyOnMoveAndFollowsTheHeroEveryFrame) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    EXPECT_FALSE(e.movement->enabled());  // switched off when first enabled
    // The hero is 10 units away all this time, so an enemy that chased without being told to would
    // have covered well over a unit.
    f.Simulate(0.5f);
    EXPECT_LT(Ground(e.node->position(), Vec3(0)), 0.01f);

    e.brain->ChangeState(EnemyState::Move);
    EXPECT_TRUE(e.movement->enabled());
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_FLOAT_EQ(e.agent->speed, kSpeed);
    f.Simulate(1.0f);
    EXPECT_NEAR(e.node->position().z, 3.5f, 0.5f);  // about 4 units/s after a short run-up

    // One frame is enough for the agent to have the new destination: the chase passes on the
    // hero's position as it goes, not just when it starts.
    heroNode->SetPosition(Vec3(8, 0, 10));
    f.Frames(1);
    EXPECT_LT(glm::length(e.agent->destination() - Vec3(8, 0, 10)), 0.01f);
    // From about (0, 3.5) to (8, 10) is some 10.3 units, and 3 s at 4 units/s allow 12.
    f.Simulate(3.0f);
    EXPECT_LT(Ground(e.node->position(), Vec3(8, 0, 10)), 0.5f);
}

// What an enemy chasing the hero does next, once a state has taken over.
enum class Then { Stays, DriftsOn, Chases };

// One row of the table: the movement kind, the state that interrupts the chase, and where the
// enemy should go afterwards.
struct HookCase {
    const char* name;
    bool flying;
    EnemyState state;
    Then then;
};
// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture derives from plain Test, so the parameter comes in through WithParamInterface; the
// later parameterised classes do the same.
class Hooks : public EnemyMovement, public ::testing::WithParamInterface<HookCase> {};

// Every state reached from a chase, told by where the enemy goes: the hero it chased towards
// (0, 0, 10) runs off behind it, so an enemy still chasing turns back, one drifting on to its
// last destination keeps going, and one that stopped stays.
TEST_P(Hooks, EachStateSetsTheChaseTheAgentAndItsSpeed) {
    const HookCase& c = GetParam();
    Enemy e =
        c.flying ? Spawn<EnemyFlyingMovement>(Vec3(0)) : Spawn<EnemyGroundedMovement>(Vec3(0));
    e.brain->ChangeState(EnemyState::Move);
    // Half a second brings the enemy a little under 2 units along, which leaves about 8 to the old
    // destination. The 1.5 s below cover at most 6, so a drifting enemy is still on its way when
    // it is measured.
    f.Simulate(0.5f);
    const Vec3 from = e.node->position();
    ASSERT_GT(from.z, 0.5f) << "the chase has started";
    e.brain->ChangeState(c.state);
    const Vec3 lastDestination(0, 0, 10), fled(0, 0, -10);
    // The hero moves after the state change, so a destination set by the change itself would still
    // be (0, 0, 10). Heading for the new place takes a chase that goes on looking at the hero.
    heroNode->SetPosition(fled);
    f.Simulate(1.5f);
    const Vec3 at = e.node->position();
    switch (c.then) {
        case Then::Stays:
            // The small allowance leaves room for an agent that does not stop dead.
            EXPECT_LT(Ground(at, from), 0.2f);
            break;
        case Then::DriftsOn:
            EXPECT_GT(at.z, from.z + 2.0f);
            EXPECT_LT(Ground(at, lastDestination), Ground(from, lastDestination));
            break;
        case Then::Chases:
            EXPECT_LT(at.z, from.z - 2.0f);
            EXPECT_LT(Ground(at, fled), Ground(from, fled));
            break;
    }
}

// Idle and Dead split the kinds: a grounded enemy stops, a flying one goes on to its last
// destination. Dodge is listed for the flyer alone, which keeps chasing through it; the grounded
// side-step has its own tests below.
INSTANTIATE_TEST_SUITE_P(
    EnemyMovement, Hooks,
    ::testing::Values(HookCase{"GroundedIdle", false, EnemyState::Idle, Then::Stays},
                      HookCase{"GroundedAttack", false, EnemyState::Attack, Then::Stays},
                      HookCase{"GroundedTripeAttack", false, EnemyState::TripeAttack, Then::Stays},
                      HookCase{"GroundedDead", false, EnemyState::Dead, Then::Stays},
                      HookCase{"GroundedSpecial", false, EnemyState::Special, Then::Stays},
                      HookCase{"FlyingIdle", true, EnemyState::Idle, Then::DriftsOn},
                      HookCase{"FlyingAttack", true, EnemyState::Attack, Then::Stays},
                      HookCase{"FlyingTripeAttack", true, EnemyState::TripeAttack, Then::Stays},
                      HookCase{"FlyingDead", true, EnemyState::Dead, Then::DriftsOn},
                      HookCase{"FlyingDodge", true, EnemyState::Dodge, Then::Chases},
                      HookCase{"FlyingSpecial", true, EnemyState::Special, Then::Stays}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyMovement, AFlyingEnemyTurnedIdleDriftsOnToItsLastDestination) {
    Enemy e = Spawn<EnemyFlyingMovement>(Vec3(0, 0, 0));
    e.brain->ChangeState(EnemyState::Move);
    f.Simulate(0.5f);
    e.brain->ChangeState(EnemyState::Idle);
    heroNode->SetPosition(Vec3(-20, 0, -10));  // the hero runs off; the enemy no longer looks
    // The way is 10 units and the 4.5 s in all would cover about 18, so the enemy has arrived and
    // must also have stopped there.
    f.Simulate(4.0f);
    EXPECT_LT(Ground(e.node->position(), Vec3(0, 0, 10)), 0.5f);
    EXPECT_LT(glm::length(e.agent->destination() - Vec3(0, 0, 10)), 0.01f);
}

TEST_F(EnemyMovement, TheTurnToStrikeFacesTheHeroOnTheGroundPlaneInAThirdOfASecond) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    heroNode->SetPosition(Vec3(10, 3, 0));  // a quarter turn right, and above: no pitch
    e.brain->ChangeState(EnemyState::Attack);
    // The angle left between the enemy's heading and +x, where the hero stands. Rounding can push
    // the dot product just past 1, for which acos gives NaN, hence the clamp.
    const auto offTarget = [&] {
        return glm::degrees(
            std::acos(std::clamp(glm::dot(e.node->forward(), Vec3(1, 0, 0)), -1.0f, 1.0f)));
    };
    // Three quarters of a third of a second: an even turn would have 22.5 of its 90 degrees left.
    // The window from 5 to 45 rejects a snap and a late start without fixing the easing.
    f.Simulate(0.25f);
    EXPECT_GT(offTarget(), 5.0f);
    EXPECT_LT(offTarget(), 45.0f);
    // Now 0.35 s in, just past the end of the turn.
    f.Simulate(0.1f);
    EXPECT_LT(offTarget(), 0.1f);
    EXPECT_NEAR(e.node->forward().y, 0.0f, 1e-5f);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Attack);
}

// --- side-step -----------------------------------------------------------------------------

struct NoDodgeCase {
    const char* name;
    // The state the enemy is in when the warning comes.
    EnemyState before;
};
void PrintTo(const NoDodgeCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the states from which a warning must not start a hop; a chase is the one that does, as the
// next test shows.
class DodgeFromElsewhere : public EnemyMovement,
                           public ::testing::WithParamInterface<NoDodgeCase> {};

TEST_P(DodgeFromElsewhere, MovesNothingAndOnlyChangesTheState) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    e.brain->ChangeState(GetParam().before);
    f.Frames(2);
    // Taken after the earlier state has had two frames, so that only movement caused by the
    // warning is measured.
    const Vec3 before = e.node->position();
    e.brain->ChangeState(EnemyState::Dodge);
    f.Simulate(0.5f);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Dodge);
    EXPECT_LT(glm::length(e.node->position() - before), 0.01f);
    // A hop would make the collider a trigger, raise the special-animation flag and lift the
    // agent's offset, so none of the three may have changed.
    EXPECT_FALSE(e.col->isTrigger);
    EXPECT_FALSE(e.brain->performingSpecialAnim);
    EXPECT_FLOAT_EQ(e.agent->baseOffset, 0.0f);
}

// "Dodging" enters Dodge without a chase before it, which moves nothing either; the request in the
// test then repeats the state.
INSTANTIATE_TEST_SUITE_P(EnemyMovement, DodgeFromElsewhere,
                         ::testing::Values(NoDodgeCase{"Attacking", EnemyState::Attack},
                                           NoDodgeCase{"Idle", EnemyState::Idle},
                                           NoDodgeCase{"Dodging", EnemyState::Dodge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyMovement, ASideStepFromAChaseHopsToAMarkerAndChasesAgain) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    e.brain->ChangeState(EnemyState::Move);
    f.Frames(1);
    // The markers are children of the enemy and travel with it, so their places are kept before
    // the hop begins.
    const Vec3 left = e.left->position(), right = e.right->position();
    e.brain->ChangeState(EnemyState::Dodge);
    EXPECT_TRUE(e.brain->performingSpecialAnim);
    EXPECT_TRUE(e.col->isTrigger);  // other bodies pass through it during the hop
    EXPECT_FLOAT_EQ(e.agent->speed, 0.0f);
    EXPECT_FALSE(e.agent->updateRotation);
    // Either side will do: the landing point only has to be near one of the two markers.
    const Vec3 to = Grounded(e).tempDodge;
    EXPECT_LT(std::min(Ground(to, left), Ground(to, right)), 0.3f);

    f.Simulate(0.1f);
    e.brain->ChangeState(EnemyState::Dodge);  // a second warning mid-hop starts no second hop
    // This is 0.35 s after the first warning and the hop takes 0.3 s. A second hop begun at 0.1 s
    // would last until 0.4 s, and the enemy would still be dodging here.
    f.Simulate(0.25f);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Move);
    EXPECT_LT(Ground(e.node->position(), to), 0.3f);
    EXPECT_FALSE(e.col->isTrigger);
    EXPECT_FALSE(e.brain->performingSpecialAnim);
    EXPECT_TRUE(e.agent->updateRotation);
    EXPECT_FLOAT_EQ(e.agent->baseOffset, 0.0f);
    EXPECT_FLOAT_EQ(e.agent->speed, kSpeed);
}

// Runs the hop once for each easing, with the easing itself as the parameter.
class HopEasing : public EnemyMovement, public ::testing::WithParamInterface<Ease> {};

// The rise follows the authored easing to 2 units in 0.15 s, the fall comes back to the surface
// by 0.3 s; the model rides the offset in every frame.
TEST_P(HopEasing, TheHopRisesAlongTheAuthoredEasingAndLandsOnTheSurface) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    // Set before the Dodge request, which is what starts the rise.
    Grounded(e).tweenType = GetParam();
    e.brain->ChangeState(EnemyState::Move);
    f.Frames(1);
    // Heights are compared with where the agent really holds the node, which need not be exactly
    // 0.
    const float surface = e.node->position().y;
    e.brain->ChangeState(EnemyState::Dodge);
    // The rise of 0.15 s is nine frames, so eight are compared and the turning point is left to
    // the loop below. At frame 3 the progress is 1/3: Linear expects 0.67 units, InCubic 0.07 and
    // OutQuad 1.11.
    for (int k = 1; k <= 8; ++k) {  // frames of 1/60 s: progress k/9 of the rise
        f.Frames(1);
        const float expected = 2.0f * Evaluate(GetParam(), k / 9.0f);
        EXPECT_NEAR(e.agent->baseOffset, expected, 1e-3f) << "frame " << k;
        EXPECT_NEAR(e.node->position().y - surface, expected, 0.02f) << "frame " << k;
    }
    float peak = 0.0f, previous = 0.0f;
    bool fell = false;
    // The hop ends around frame 18, and three more show that it stays down. The fall is not held
    // to a curve: once the height has dropped it must not climb again, and the node must match the
    // offset throughout.
    for (int k = 9; k <= 21; ++k) {
        f.Frames(1);
        const float h = e.agent->baseOffset;
        peak = std::max(peak, h);
        // The margin keeps float noise at the peak from counting as the start of the fall.
        if (h < previous - 1e-4f) fell = true;
        if (fell) {
            EXPECT_LE(h, previous + 1e-4f) << "the fall climbs again at frame " << k;
        }
        EXPECT_NEAR(e.node->position().y - surface, h, 0.02f) << "frame " << k;
        previous = h;
    }
    EXPECT_NEAR(peak, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(e.agent->baseOffset, 0.0f);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Move);
    EXPECT_NEAR(e.node->position().y, surface, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(EnemyMovement, HopEasing,
                         ::testing::Values(Ease::Linear, Ease::InCubic, Ease::OutQuad),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

struct EndCase {
    const char* name;
    // Special and Dead are brought about 0.1 s into the hop.
    EnemyState fate;  // Move: nothing happens to it during the hop
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the same side-step to its end for an enemy left alone, one killed and one taken over by
// Special.
class SideStepEnd : public EnemyMovement, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SideStepEnd, ASideStepOutlivedByItsEnemyLeavesItATriggerAndRequestsNothing) {
    const EndCase& c = GetParam();
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    e.brain->ChangeState(EnemyState::Move);
    f.Frames(1);
    e.brain->ChangeState(EnemyState::Dodge);
    f.Simulate(0.1f);
    // Ten times the health of 100 set in SetUp.
    if (c.fate == EnemyState::Dead) e.brain->TakeDamage(1000.0f);
    if (c.fate == EnemyState::Special) e.brain->ChangeState(EnemyState::Special);
    // Counted after the fate has raised its own changes, so what is added from here on is the
    // request made when the hop ends: one Move for the living enemy, none for the others.
    const uint64_t changes = e.brain->OnStateChange.RaiseCount();
    f.Simulate(0.4f);
    const bool alive = c.fate == EnemyState::Move;
    EXPECT_EQ(e.brain->enemyState, alive ? EnemyState::Move : c.fate);
    EXPECT_EQ(e.brain->OnStateChange.RaiseCount(), changes + (alive ? 1 : 0));
    // The trigger, the special-animation flag and the agent's turning go back together with the
    // return to Move. An enemy that has left Dodge for another state keeps them as the hop set
    // them.
    EXPECT_EQ(e.col->isTrigger, !alive);
    EXPECT_EQ(e.brain->performingSpecialAnim, !alive);
    EXPECT_EQ(e.agent->updateRotation, alive);
    EXPECT_FLOAT_EQ(e.agent->baseOffset, 0.0f);  // the hop itself still lands
}

INSTANTIATE_TEST_SUITE_P(EnemyMovement, SideStepEnd,
                         ::testing::Values(EndCase{"StillAlive", EnemyState::Move},
                                           EndCase{"Killed", EnemyState::Dead},
                                           EndCase{"TakenBySpecial", EnemyState::Special}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- knock-back ----------------------------------------------------------------------------

struct KnockCase {
    const char* name;
    // Height over the 0.5 s arc, in units of 4: a value of 0.5 lifts the enemy by 2.
    Curve curve;
    // The enemy is aimed 5 units away for each unit of push, so (1, 0, 0) aims at x = 5.
    Vec3 push;
    float landX;  // where it comes down (x; z stays 0)
    float peak;   // the curve's highest value over 0..1
};
void PrintTo(const KnockCase& c, std::ostream* os) {
    *os << c.name;
}

class KnockBack : public EnemyMovement, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockBack, TheArcFollowsTheCurveAndLandsAtTheStartHeight) {
    const KnockCase& c = GetParam();
    // Set before the enemy is spawned with this data.
    data.knockBackCurve = c.curve;
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    const float startY = e.node->position().y;
    e.brain->GetPushedAway(c.push, 0.0f);
    // The agent would hold the node to the mesh, so it is off while the arc moves it and is
    // expected back after the landing.
    EXPECT_FALSE(e.agent->enabled());
    float highest = -1e9f;
    for (int i = 0; i < 30; ++i) {  // the 0.5 s arc, one frame at a time
        // Read before the frame runs, so the starting height counts and the landing does not. A
        // linear curve is last seen at 29/30 of its way, about 3.87 of 4 units, which the 0.15
        // below allows for.
        highest = std::max(highest, e.node->position().y);
        EXPECT_EQ(e.brain->enemyState, EnemyState::Pushed);
        f.Frames(1);
    }
    f.Frames(2);
    EXPECT_NEAR(highest - startY, 4.0f * c.peak, 0.15f);  // sampled a frame apart
    // The curve's last value does not decide the landing: one that ends at 1 would leave the enemy
    // 4 units up, one that ends at -0.5 would leave it 2 under the ground.
    EXPECT_NEAR(e.node->position().y, startY, 1e-3f);
    EXPECT_NEAR(e.node->position().x, c.landX, 0.05f);
    EXPECT_NEAR(e.node->position().z, 0.0f, 0.05f);
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_EQ(e.brain->enemyState, EnemyState::Move);
    EXPECT_TRUE(e.movement->enabled());
}

// The first three curves end away from 0 and must still land at the start height; an empty curve
// slides the enemy along without any rise.
INSTANTIATE_TEST_SUITE_P(
    EnemyMovement, KnockBack,
    ::testing::Values(
        KnockCase{"EndsOnTheGround", Curve::EaseInOut(0, 0, 1, 1), Vec3(1, 0, 0), 5.0f, 1.0f},
        KnockCase{"EndsUpHigh", Curve::Linear(0, 0, 1, 1), Vec3(-1, 0, 0), -5.0f, 1.0f},
        KnockCase{"EndsBelow", Curve({{0, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, -0.5f, 0, 0}}),
                  Vec3(1, 0, 0), 5.0f, 0.5f},
        KnockCase{"Flat", Curve(), Vec3(1, 0, 0), 5.0f, 0.0f},
        // 50 units out: the mesh's edge is more than 20 from the aim, so it lands in place.
        KnockCase{"NoGroundNearTheAim", Curve::Linear(0, 0, 1, 1), Vec3(10, 0, 0), 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyMovement, ASecondPushInTheAirStartsTheArcAgainFromThereAndLandsOnce) {
    data.knockBackCurve = Curve::Linear(0, 0, 1, 1);
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    const float startY = e.node->position().y;
    e.brain->GetPushedAway(Vec3(1, 0, 0), 0.0f);
    f.Simulate(0.25f);
    // Halfway through a linear arc: about 2 units up and 2.5 along x.
    const Vec3 midAir = e.node->position();
    ASSERT_GT(midAir.y, startY + 1.0f);
    const uint64_t changes = e.brain->OnStateChange.RaiseCount();
    e.brain->GetPushedAway(Vec3(0, 0, 1), 0.0f);
    // The first arc would have landed at 0.5 s and this is 0.55 s, so an arc still running beside
    // the second would show up as an early Move.
    f.Simulate(0.3f);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Pushed);  // the first arc would have landed
    f.Simulate(0.25f);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Move);
    EXPECT_EQ(e.brain->OnStateChange.RaiseCount(), changes + 2);  // Pushed, then one Move
    // The second push has no x part, so the enemy keeps the x it had in the air and travels its 5
    // units along z from there.
    EXPECT_NEAR(e.node->position().x, midAir.x, 0.05f);
    EXPECT_NEAR(e.node->position().z, midAir.z + 5.0f, 0.05f);
    EXPECT_NEAR(e.node->position().y, startY, 0.05f);  // back on the walkable surface
}

// --- the eagle -----------------------------------------------------------------------------

TEST_F(EnemyMovement, AGroundedEnemyHangsFromTheClawAndIsFlungAndSwitchedOff) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    ASSERT_NE(e.liftable, nullptr);
    Node* claw = f.Spawn("Claw");
    claw->SetPosition(Vec3(5, 6, 0));
    e.brain->ChangeState(EnemyState::Move);
    f.Frames(1);
    e.brain->ChangeState(EnemyState::Dodge);
    f.Simulate(0.1f);  // mid-hop: the lift ends the side-step's tweens

    e.liftable->Lifted(claw);
    // The eagle's two calls in order: Lifted() hangs the enemy up, and this sets the flag that
    // isLifted() reports below.
    e.liftable->SetIsLifted(true);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Special);
    // The parent link is turned round: the grab point was the enemy's child, and now the enemy
    // hangs under it and it hangs from the claw.
    EXPECT_EQ(e.node->parent(), e.grab);
    EXPECT_EQ(e.grab->parent(), claw);
    EXPECT_LT(glm::length(e.grab->position() - claw->position()), 1e-4f);
    const Vec3 hanging = e.node->position();
    // The grab point sits 2 units above the enemy, so with the claw at (5, 6, 0) the enemy hangs
    // near (5, 4, 0).
    EXPECT_LT(glm::length(hanging - (claw->position() - Vec3(0, 2, 0))), 0.5f);
    claw->SetPosition(Vec3(8, 6, 0));
    // Longer than the rest of the hop. A tween or an agent still at work would add to the 3 units
    // the claw has moved.
    f.Simulate(0.3f);
    EXPECT_LT(glm::length(e.node->position() - (hanging + Vec3(3, 0, 0))), 1e-3f);

    // A later warning finds it lifted: nothing moves, even were the brain to report a chase.
    e.brain->ChangeState(EnemyState::Dodge);
    // Written straight to the field and followed by a direct call, so that the movement sees a
    // chase, the one state a hop starts from. The lift has to be what stops it. Special is put
    // back before the drop.
    e.brain->enemyState = EnemyState::Move;
    e.movement->ChangeMovement(EnemyState::Dodge);
    e.brain->enemyState = EnemyState::Special;
    f.Simulate(0.3f);
    EXPECT_LT(glm::length(e.node->position() - (hanging + Vec3(3, 0, 0))), 1e-3f);
    EXPECT_TRUE(e.liftable->isLifted());

    e.liftable->Dropped(Vec3(0, 0, 5));
    EXPECT_EQ(e.node->parent(), nullptr);
    auto* body = e.node->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body ignores forces and gravity, so it must be made dynamic to be flung.
    EXPECT_FALSE(body->isKinematic);
    f.Frames(2);
    EXPECT_GT(body->velocity().z, 1.0f);
    f.Simulate(0.55f);
    // About 0.58 s after the drop the enemy has shrunk to nothing but is still active; it is
    // switched off in the 0.3 s that follow.
    EXPECT_LT(e.node->localScale().x, 1e-3f);
    EXPECT_TRUE(e.node->activeSelf());
    f.Simulate(0.3f);
    EXPECT_FALSE(e.node->activeSelf());
}

TEST_F(EnemyMovement, AFlyingEnemyHangsWhereItsGrabPointWasAndShrinksAtTheLastMoment) {
    Enemy e = Spawn<EnemyFlyingMovement>(Vec3(0, 0, 0), /*body=*/false);
    ASSERT_NE(e.liftable, nullptr);
    Node* claw = f.Spawn("Claw");
    claw->SetPosition(Vec3(5, 6, 0));
    // Kept before the lift, when the point is 2 units above the enemy.
    const Vec3 grabAt = e.grab->position();
    e.liftable->Lifted(claw);
    EXPECT_EQ(e.brain->enemyState, EnemyState::Special);
    EXPECT_EQ(e.grab->parent(), claw);
    // Unlike the grounded kind, the grab point keeps its place in the world when it joins the claw
    // instead of jumping to it, and the enemy moves up to that place.
    EXPECT_LT(glm::length(e.grab->position() - grabAt), 1e-4f);
    EXPECT_LT(glm::length(e.node->position() - grabAt), 1e-4f);

    e.liftable->Dropped(Vec3(5, 0, 0));
    EXPECT_EQ(e.node->parent(), nullptr);
    auto* body = e.node->GetComponent<Rigidbody>();  // none before: one is added
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    f.Simulate(0.55f);
    // A grounded enemy has shrunk away by about this time, while a flying one is still full size.
    // It is caught partway at 0.7 s and is off by 0.85 s.
    EXPECT_FLOAT_EQ(e.node->localScale().x, 1.0f);
    f.Simulate(0.15f);
    EXPECT_GT(e.node->localScale().x, 0.0f);
    EXPECT_LT(e.node->localScale().x, 1.0f);
    f.Simulate(0.15f);
    EXPECT_FALSE(e.node->activeSelf());
}

TEST_F(EnemyMovement, DroppingAnInactiveEnemySkipsTheShrinkAndLeavesItInactive) {
    Enemy e = Spawn<EnemyGroundedMovement>(Vec3(0, 0, 0));
    ASSERT_NE(e.liftable, nullptr);
    Node* claw = f.Spawn("Claw");
    e.liftable->Lifted(claw);
    // Switched off between the lift and the drop, as when something else removes an enemy the
    // eagle is holding.
    e.node->SetActive(false);
    e.liftable->Dropped(Vec3(0, 0, 5));
    // Longer than either kind takes to shrink and switch off, so a shrink started by mistake would
    // show in the scale.
    f.Simulate(1.0f);
    EXPECT_FALSE(e.node->activeSelf());
    EXPECT_FLOAT_EQ(e.node->localScale().x, 1.0f);
    EXPECT_TRUE(log::RecentErrors().empty());
}

}  // namespace
}  // namespace gf::test
