// The walkable mesh, nearest points and agents: stories on a 40 x 40 ground with a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "scene_fixture.h"

namespace gf::test {
namespace {

// Lays boxes out as ground and walls, builds the walkable mesh from them and checks what point
// queries, route queries and agents make of it. In the fixture's tests the order is colliders
// first, then Rebuild, then agents or obstacles, then time moved on with Simulate or Frames. The
// fixture's scene f is fresh for each test, and nav() is the world of that scene's engine.
// RunCrowd makes a scene of its own instead, so that two runs can be compared within one test.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NavWorld : public ::testing::Test {
protected:
    // The captured log is global and outlives a test's scene, so it is emptied here. Tests that
    // count lines still compare with a count taken just before the act.
    void SetUp() override { log::ClearCaptured(); }

    // The position is the box's centre and the size its full extent: a ground 1 thick at y = -0.5
    // has its top at 0, and 40 wide it runs from -20 to 20. The collider is returned so that a
    // test can resize it or reach its node later; a Rebuild has to follow.
    BoxCollider* Box(const char* name, Vec3 at, Vec3 size, const char* layer) {
        Node* n = f.Spawn(name);
        n->layer = f.engine().layers().NameToLayer(layer);
        n->SetPosition(at);
        auto* b = n->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // Ground with its top at y = 0, and a wall across the middle (x -5..5, z -0.5..0.5).
    void GroundAndWall() {
        Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground");
        Box("Wall", Vec3(0, 1, 0), Vec3(10, 2, 1), "Env/Blocker");
        nav().Rebuild();
        // A fatal assertion ends only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(nav().hasMesh());
    }
    // The node is moved before the component is added, so the agent starts out at its place; tests
    // ask isOnNavMesh straight afterwards, with no frame between.
    NavMeshAgent* Agent(const char* name, Vec3 at) {
        Node* n = f.Spawn(name);
        n->SetPosition(at);
        auto* a = n->AddComponent<NavMeshAgent>();
        a->speed = 5.0f;
        a->acceleration = 20.0f;
        return a;
    }
    NavigationWorld& nav() { return NavigationOf(f.engine()); }
    // Height is ignored and the bare box is meant, without the agent's radius around it; a point
    // exactly on a face counts as outside.
    static bool InsideWall(Vec3 p) { return std::abs(p.x) < 5.0f && std::abs(p.z) < 0.5f; }

    SceneFixture f;
};

TEST_F(NavWorld, AnAgentWalksAroundTheWallToItsDestination) {
    GroundAndWall();
    NavMeshAgent* a = Agent("Walker", Vec3(0, 0, -5));
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 5)));
    // Long enough for the path to be there, short enough to leave it nearly whole: at speed 5 the
    // agent covers at most 0.5 in 0.1 s, so about 14.4 of the 14.9 remain.
    f.Simulate(0.1f);
    // Around the wall's end, at least 2 * sqrt(5.5² + 5²) ≈ 14.9, well over the straight 10.
    EXPECT_GT(a->remainingDistance(), 13.0f);
    EXPECT_TRUE(a->hasPath());
    bool crossed = false;
    for (int i = 0; i < 60 * 10; ++i) {
        f.Frames(1);
        // Gathered over the frames, since a pass through the wall would not show in the final
        // position.
        crossed |= InsideWall(a->node()->position());
    }
    EXPECT_FALSE(crossed);
    EXPECT_LT(glm::length(a->node()->position() - Vec3(0, 0, 5)), 0.3f);
    EXPECT_LT(a->remainingDistance(), 0.3f);
    // On arrival the path is dropped, not just walked down to a short remainder.
    EXPECT_FALSE(a->hasPath());
}

// Twelve agents converge on one point from a ring; two runs end bit for bit alike.
std::vector<Vec3> RunCrowd() {
    SceneFixture f;
    Node* ground = f.Spawn("Ground");
    ground->layer = f.engine().layers().NameToLayer("Ground");
    ground->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(40, 1, 40);
    NavigationOf(f.engine()).Rebuild();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        Node* n = f.Spawn("Agent" + std::to_string(i));
        // One agent each 30 degrees on a circle of radius 10: agent 3 starts at about (0, 0, 10).
        const float a = 6.2831853f * float(i) / 12.0f;
        n->SetPosition(Vec3(10 * std::cos(a), 0, 10 * std::sin(a)));
        agents.push_back(n->AddComponent<NavMeshAgent>());
        agents.back()->stoppingDistance = 1.0f;
    }
    for (int frame = 0; frame < 240; ++frame) {
        // The goal is set anew each frame and drifts along x: from 0 to 1 near frame 79, back
        // through 0 near 157 and to about -1 at the end. So replanning on the move is part of what
        // must repeat.
        for (NavMeshAgent* a : agents) a->SetDestination(Vec3(std::sin(frame * 0.02f), 0, 0));
        f.Frames(1);
    }
    std::vector<Vec3> out;
    out.reserve(agents.size());
    for (NavMeshAgent* a : agents) out.push_back(a->node()->position());
    return out;
}

TEST(NavDeterminismTest, TheSameCrowdEndsTheSameWay) {
    const auto first = RunCrowd();
    const auto second = RunCrowd();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, since a tolerance would hide a small difference that a longer run could
    // let grow.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // Two runs in which nobody moved would be equal too. The agents start 10 from the origin, so
    // this bound shows that they walked.
    for (const Vec3& p : first) EXPECT_LT(glm::length(p), 4.0f);  // they all got close
}

TEST_F(NavWorld, StoppingDistanceAndTurning) {
    GroundAndWall();
    NavMeshAgent* stopper = Agent("Stopper", Vec3(-10, 0, -10));
    stopper->stoppingDistance = 3.0f;
    NavMeshAgent* fixed = Agent("Fixed", Vec3(10, 0, -10));
    fixed->updateRotation = false;
    const Quat before = fixed->node()->rotation();
    // Both ways are clear of the wall, which ends at x = ±5, so each agent walks straight: this
    // one along +z, the other along +x.
    stopper->SetDestination(Vec3(-10, 0, 5));
    fixed->SetDestination(Vec3(15, 0, -10));
    f.Simulate(8.0f);
    const float d = glm::length(stopper->node()->position() - Vec3(-10, 0, 5));
    // The way is 15 long and the agent halts 3 short of its end, at about z = 2.
    EXPECT_NEAR(d, 3.0f, 0.5f);
    EXPECT_GT(stopper->node()->forward().z, 0.95f);  // turned to face where it walked
    EXPECT_NEAR(fixed->node()->position().x, 15.0f, 0.3f);
    // Exact, because with updateRotation off a walk along +x must not touch the rotation at all.
    EXPECT_EQ(fixed->node()->rotation(), before);
}

TEST_F(NavWorld, TheNearestWalkablePointOfAPointInsideABlockerLiesOutsideIt) {
    GroundAndWall();
    struct Case {
        const char* name;
        Vec3 source;
        float radius;
        bool found;
    };
    const Case cases[] = {
        {"middle of the wall", Vec3(0, 0, 0), 5.0f, true},
        {"near the wall's end", Vec3(4.8f, 0.5f, 0.1f), 5.0f, true},
        {"open ground", Vec3(10, 0, 10), 1.0f, true},
        {"far beyond the ground", Vec3(100, 0, 100), 5.0f, false},
        {"zero radius", Vec3(10, 0, 10), 0.0f, false},
        {"negative radius", Vec3(10, 0, 10), -3.0f, false},
        {"NaN source", Vec3(kNaN, 0, 0), 5.0f, false},
    };
    for (const auto& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(nav().SamplePosition(c.source, hit, c.radius), c.found) << c.name;
        // The result carries its own flag, which has to agree with the return value on failure as
        // well.
        EXPECT_EQ(hit.hit, c.found) << c.name;
        if (!c.found) continue;
        EXPECT_FALSE(InsideWall(hit.position)) << c.name;
        // The answer must lie on the floor, not at the source's height (0.5 in the second case)
        // nor on the wall's top at y = 2.
        EXPECT_NEAR(hit.position.y, 0.0f, 0.25f) << c.name;
        EXPECT_LE(hit.distance, c.radius) << c.name;
    }
    NavMeshHit hit;
    ASSERT_TRUE(nav().SamplePosition(Vec3(0, 0, 0), hit, 5.0f));
    // Kept an agent radius (0.5) clear of the wall's face at z = ±0.5, within a voxel.
    EXPECT_GE(std::abs(hit.position.z), 1.0f - 0.3f);
}

TEST_F(NavWorld, BaseOffsetFloatsTheNodeAboveTheMesh) {
    GroundAndWall();
    NavMeshAgent* flyer = Agent("Flyer", Vec3(8, 0, 8));
    flyer->baseOffset = 2.0f;
    // The agent was placed before its offset was set; warping it to the same spot places it again
    // with the offset in force.
    flyer->Warp(Vec3(8, 0, 8));
    flyer->SetDestination(Vec3(12, 0, 12));
    f.Simulate(3.0f);
    NavMeshHit below;
    // Searched from the mesh's height: from the node itself the mesh is 2 below, beyond the radius
    // of 1.
    ASSERT_TRUE(nav().SamplePosition(flyer->node()->position() - Vec3(0, 2, 0), below, 1.0f));
    // Tight against the mesh right below the node; the next check is loose because it compares
    // with the ideal floor at 0.
    EXPECT_NEAR(flyer->node()->position().y - below.position.y, 2.0f, 1e-3f);
    EXPECT_NEAR(flyer->node()->position().y, 2.0f, 0.25f);
    // Height is left out, or the offset of 2 alone would exceed the limit.
    EXPECT_LT(glm::length(Vec3(flyer->node()->position().x, 0, flyer->node()->position().z) -
                          Vec3(12, 0, 12)),
              0.3f);
}

TEST_F(NavWorld, SwitchedOffKeepsItsPlaceAndSwitchedOnSnapsToTheMesh) {
    GroundAndWall();
    NavMeshAgent* a = Agent("Hopper", Vec3(-10, 0, 10));
    a->SetDestination(Vec3(10, 0, 10));
    f.Simulate(1.0f);
    a->SetEnabled(false);
    a->node()->SetPosition(Vec3(-8, 3, 12));  // lifted by a tween, say
    f.Simulate(1.0f);
    // Exact, though the agent had a destination when it was switched off: neither the walk nor the
    // mesh may pull at the node.
    EXPECT_EQ(a->node()->position(), Vec3(-8, 3, 12));
    EXPECT_FALSE(a->isOnNavMesh());
    a->SetEnabled(true);
    // No frame has run since SetEnabled, so switching on must itself find the mesh, 3 units below.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->node()->position().y, 0.0f, 0.25f);
    // The snap goes straight down and keeps the x that the transform was given, not the place
    // where the agent was switched off.
    EXPECT_NEAR(a->node()->position().x, -8.0f, 1e-3f);
}

TEST_F(NavWorld, BadRequestsLeaveTheAgentWhereItIs) {
    GroundAndWall();
    NavMeshAgent* a = Agent("Stubborn", Vec3(10, 0, -10));
    const Vec3 start = a->node()->position();
    EXPECT_FALSE(a->SetDestination(Vec3(200, 0, 200)));  // nothing walkable there
    EXPECT_FALSE(a->SetDestination(Vec3(kNaN, 0, 0)));
    f.Simulate(1.0f);
    EXPECT_LT(glm::length(a->node()->position() - start), 1e-3f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);

    // Counted after the refusals above, so that whatever they logged stays out of the comparison.
    const size_t infoBefore = log::RecentInfo().size();
    NavMeshAgent* lost = Agent("Lost", Vec3(100, 0, 100));
    f.Simulate(1.0f);
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_EQ(lost->node()->position(), Vec3(100, 0, 100));
    // Refused although the goal is walkable, because the agent itself is off the mesh. This call
    // lies within the counted span, so it may not add a line either.
    EXPECT_FALSE(lost->SetDestination(Vec3(0, 0, -5)));
    EXPECT_EQ(log::RecentInfo().size(), infoBefore + 1);  // one line, not one per step
    lost->node()->SetPosition(Vec3(12, 0, 12));           // put onto the mesh by its transform
    f.Simulate(0.1f);
    // Nothing was called on the agent: it picks up the node's new place in its own step.
    EXPECT_TRUE(lost->isOnNavMesh());
}

TEST_F(NavWorld, ASceneWithoutGroundBuildsAnEmptyMeshWithOneLine) {
    // A blocker alone: its flat top does not count as ground.
    Box("Wall", Vec3(0, 1, 0), Vec3(10, 2, 1), "Env/Blocker");
    const size_t infoBefore = log::RecentInfo().size();
    nav().Rebuild();
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(log::RecentInfo().size(), infoBefore + 1);
    NavMeshHit hit;
    // The wide radius covers the whole wall, so a miss means there is no mesh, not that it was too
    // far off.
    EXPECT_FALSE(nav().SamplePosition(Vec3(0), hit, 100.0f));
    NavMeshAgent* a = Agent("Nowhere", Vec3(1, 0, 1));
    EXPECT_FALSE(a->SetDestination(Vec3(5, 0, 5)));
    f.Simulate(0.5f);
    EXPECT_EQ(a->node()->position(), Vec3(1, 0, 1));
}

TEST_F(NavWorld, AgentsGoAroundAnAvoidedObstacle) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground");
    // Built from the ground alone, before the rock is there.
    nav().Rebuild();
    Node* rock = f.Spawn("Rock");
    rock->SetPosition(Vec3(0, 0, 0));
    auto* obstacle = rock->AddComponent<NavMeshObstacle>();
    obstacle->shape = ObstacleShape::Capsule;
    obstacle->size = Vec3(2, 2, 2);
    NavMeshAgent* a = Agent("Walker", Vec3(0.2f, 0, -8));
    // The straight way passes 0.2 from the rock's centre, well within its radius of 1, so keeping
    // clear takes a real detour.
    a->SetDestination(Vec3(0.2f, 0, 8));
    float closest = 100.0f;
    for (int i = 0; i < 60 * 8; ++i) {
        f.Frames(1);
        const Vec3 p = a->node()->position();
        closest = std::min(closest, std::sqrt(p.x * p.x + p.z * p.z));
    }
    EXPECT_GT(closest, 1.0f);  // never inside the rock's circle
    EXPECT_LT(glm::length(a->node()->position() - Vec3(0.2f, 0, 8)), 0.5f);
}

// Standing agents do not weigh avoidance (their answer would be zero anyway); an agent that
// stood, never sent anywhere or halted at an earlier destination, steers round one in its way
// once it sets off, rather than walking into it and shoving it aside. Each pair has a lane of
// its own, far from the other.
TEST_F(NavWorld, AnAgentThatStoodSteersRoundAStandingOneOnceItSetsOff) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground");
    nav().Rebuild();
    struct Lane {
        const char* name;
        float x;
        // If set, the walker starts at z = -10 and first walks to -8; otherwise it is spawned at
        // -8 and gets no order before the main walk.
        bool arrivedFirst;
        NavMeshAgent* stander = nullptr;
        NavMeshAgent* walker = nullptr;
        float closest = 100.0f;
    };
    Lane lanes[] = {{"never sent anywhere", -10.0f, false},
                    {"halted at an earlier destination", 10.0f, true}};
    for (Lane& l : lanes) {
        l.stander = Agent("Stander", Vec3(l.x, 0, 0));
        l.walker = Agent("Walker", Vec3(l.x + 0.2f, 0, l.arrivedFirst ? -10.0f : -8.0f));
        if (l.arrivedFirst) l.walker->SetDestination(Vec3(l.x + 0.2f, 0, -8));
    }
    f.Simulate(2.0f);
    for (Lane& l : lanes) {
        SCOPED_TRACE(l.name);
        ASSERT_LT(glm::length(l.walker->node()->position() - Vec3(l.x + 0.2f, 0, -8)), 0.3f);
        // Both walkers must be at z = -8 and at rest here, or the main walk would not begin from
        // standing.
        ASSERT_LT(glm::length(l.walker->velocity()), 0.01f);
        l.walker->SetDestination(Vec3(l.x + 0.2f, 0, 8));
    }
    for (int i = 0; i < 60 * 8; ++i) {
        // One frame moves both lanes, so time is advanced outside the loop over them.
        f.Frames(1);
        for (Lane& l : lanes)
            l.closest = std::min(l.closest, glm::length(l.walker->node()->position() -
                                                        l.stander->node()->position()));
    }
    for (const Lane& l : lanes) {
        SCOPED_TRACE(l.name);
        // Walking into it would bring them to touching (two radii of 0.5) and shove it aside.
        EXPECT_GT(l.closest, 1.3f);
        // Only sideways movement counts as a shove; height is left out, since the mesh may set the
        // agent slightly off y = 0.
        const Vec3 moved = l.stander->node()->position() - Vec3(l.x, 0, 0);
        EXPECT_LT(glm::length(Vec2(moved.x, moved.z)), 0.1f);
        EXPECT_LT(glm::length(l.walker->node()->position() - Vec3(l.x + 0.2f, 0, 8)), 0.5f);
    }
}

TEST_F(NavWorld, ACarvingObstacleCutsTheMeshOnceStillAndHealsWhenGone) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground");
    nav().Rebuild();
    Node* gate = f.Spawn("GateBlocker");
    gate->SetPosition(Vec3(0, 1, 0));
    auto* obstacle = gate->AddComponent<NavMeshObstacle>();
    obstacle->size = Vec3(40, 2, 1);  // across the whole ground
    obstacle->carving = true;
    // The obstacle has to stay still for a while before it is cut into the mesh.
    f.Simulate(1.0f);
    EXPECT_EQ(nav().stats().carves, 1);
    NavMeshHit hit;
    ASSERT_TRUE(nav().SamplePosition(Vec3(0, 0, 0), hit, 3.0f));
    // The gate's face is at 0.5 and the mesh keeps an agent radius of 0.5 from it, so the edge is
    // near 1.0; 0.3 is left for voxels.
    EXPECT_GE(std::abs(hit.position.z), 0.7f);

    NavMeshAgent* a = Agent("Walker", Vec3(3, 0, -5));
    a->SetDestination(Vec3(3, 0, 5));
    f.Simulate(5.0f);
    EXPECT_LT(a->node()->position().z, -0.5f);  // the gate is shut: it waits on its side

    obstacle->SetEnabled(false);
    f.Simulate(5.0f);
    // The count is of cuts now in the mesh, not of cuts ever made, so it falls back to 0.
    EXPECT_EQ(nav().stats().carves, 0);
    // No new SetDestination was given: the agent kept its goal while shut off and walked on once
    // the mesh healed.
    EXPECT_LT(glm::length(a->node()->position() - Vec3(3, 0, 5)), 0.3f);
}

}  // namespace
}  // namespace gf::test

namespace gf::test {
namespace {

TEST_F(NavWorld, ReachabilityFollowsTheWalkableMeshAroundAndAcrossWalls) {
    struct Case {
        const char* what;
        Vec3 wallSize;  // across x at z = 0
        Vec3 from, to;
        float maxDistance;
        bool reachable;
    };
    // The distance is how far each end may lie from the mesh. The ground stops at z = -20, so a
    // start at -23 is over 3 away: too far for 1, within 4. A point at height 5 fails with 1 in
    // the same way.
    const Case cases[] = {
        {"round the end of a short wall", {10, 2, 1}, {0, 0, -5}, {0, 0, 5}, 1.0f, true},
        {"a wall from edge to edge splits the ground",
         {40, 2, 1},
         {0, 0, -5},
         {0, 0, 5},
         1.0f,
         false},
        {"on one side of a splitting wall", {40, 2, 1}, {-8, 0, -5}, {8, 0, -12}, 1.0f, true},
        {"a start off the ground's edge", {10, 2, 1}, {0, 0, -23}, {0, 0, 5}, 1.0f, false},
        {"the same start, searched wide enough", {10, 2, 1}, {0, 0, -23}, {0, 0, 5}, 4.0f, true},
        {"a point above the ground's height", {10, 2, 1}, {0, 5, -5}, {0, 0, 5}, 1.0f, false},
    };
    for (const Case& c : cases) {
        // The cases share one scene, so ground and wall are looked up and reused; a second wall
        // would leave the earlier one standing.
        Node* ground = f.scene().FindPath("Ground");
        if (!ground) Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground");
        Node* wall = f.scene().FindPath("Wall");
        if (!wall) wall = Box("Wall", Vec3(0, 1, 0), c.wallSize, "Env/Blocker")->node();
        wall->GetComponent<BoxCollider>()->size = c.wallSize;
        nav().Rebuild();
        EXPECT_EQ(nav().IsReachable(c.from, c.to, c.maxDistance), c.reachable) << c.what;
        // Asked both ways round, so that each end is also tried as the start.
        EXPECT_EQ(nav().IsReachable(c.to, c.from, c.maxDistance), c.reachable) << c.what;
    }
}

TEST_F(NavWorld, AWindingRouteThroughManyPolygonsIsFoundWhole) {
    // Twenty walls across a long ground, each open at alternate ends: the only way is a
    // zigzag through the whole mesh; one wall more across the middle cuts it.
    Box("Ground", Vec3(0, -0.5f, 100), Vec3(30, 1, 210), "Ground");
    for (int i = 0; i < 20; ++i) {
        // Each wall is 24 wide on a ground from x = -15 to 15. The first spans -9 to 15 and is
        // open on the left, the next spans -15 to 9 and is open on the right.
        const float side = i % 2 == 0 ? 3.0f : -3.0f;
        Box("Wall", Vec3(side, 1, 5.0f + 10.0f * static_cast<float>(i)), Vec3(24, 2, 1),
            "Env/Blocker");
    }
    nav().Rebuild();
    ASSERT_TRUE(nav().hasMesh());
    // The walls stand at z = 5 to 195, so these ends have the whole row between them.
    EXPECT_TRUE(nav().IsReachable(Vec3(0, 0, 0), Vec3(0, 0, 200), 1.0f));
    // Stands between the walls at z = 95 and 105 and spans the full 30, leaving no gap.
    Box("Seal", Vec3(0, 1, 100), Vec3(30, 2, 1), "Env/Blocker");
    nav().Rebuild();
    EXPECT_FALSE(nav().IsReachable(Vec3(0, 0, 0), Vec3(0, 0, 200), 1.0f));
}

TEST_F(NavWorld, APathBendsRoundAWallAndOneCutOffEndsAsCloseAsItGets) {
    // A wall across the ground from the west edge to x = 14: the way north goes round its end.
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), "Ground");
    BoxCollider* wall = Box("Long wall", Vec3(-3, 1, 0), Vec3(34, 2, 1), "Env/Blocker");
    nav().Rebuild();
    const Vec3 from(-10, 0, -10), to(-10, 0, 10);
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().FindPath(from, to, 1.0f, corners));
    // Start, goal and at least one bend, as a straight line would cross the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(glm::distance(corners.front(), from), 0.5f);
    EXPECT_LT(glm::distance(corners.back(), to), 0.5f);
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1], b = corners[i];
        // Legs with both ends on one side do not cross z = 0. Skipping them also keeps the
        // division below from dividing by zero.
        if ((a.z < 0) == (b.z < 0)) continue;
        // The x at which the leg meets z = 0: from (14, -4) to (16, 4) it is 14 + 2 * 4 / 8 = 15,
        // past the wall's end.
        const float crossX = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
        EXPECT_GT(crossX, 14.0f) << "leg " << i << " goes through the wall";
    }

    // Sealed, the way ends on the near side, at the wall, straight below the goal.
    wall->size = Vec3(40, 2, 1);
    // Centred as well as widened: left at x = -3 the wall would span -23 to 17 and leave a gap up
    // to 20.
    wall->node()->SetPosition(Vec3(0, 1, 0));
    nav().Rebuild();
    // True here does not mean that the goal is reached; only the last corner tells where the way
    // ends.
    ASSERT_TRUE(nav().FindPath(from, to, 1.0f, corners));
    EXPECT_LT(corners.back().z, 0.0f);
    EXPECT_NEAR(corners.back().x, to.x, 1.0f);
    EXPECT_GT(corners.back().z, -2.0f);

    // Ends with no walkable point near them give no way at all.
    EXPECT_FALSE(nav().FindPath(Vec3(0, 50, -10), to, 1.0f, corners));
    // The list still held the previous way, so a failed search must clear it.
    EXPECT_TRUE(corners.empty());
}

}  // namespace
}  // namespace gf::test
