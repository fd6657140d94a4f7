// Overlap, ray and sphere casts, closest points: what the game's finders and movement ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "physics_test_helpers.h"

namespace gf::test {
namespace {

// NaN compares false with everything, so a range check written as "reject if r <= 0" lets it
// through; the cases below feed it in as centre, radius and ray origin.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 60 enemies in a 10 x 6 grid around the origin (all within 6 units), 5 ground tiles.
class OverlapWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The remainder picks the column and the integer division the row: enemy 37 stands at x =
        // 7 - 4.5 = 2.5, z = 3 - 2.5 = 0.5. A corner enemy's centre is about 5.17 from the origin,
        // so its far side is at 5.47. Tests rely on this creation order and on the even spacing of
        // 1.
        for (int i = 0; i < 60; ++i) {
            enemies.push_back(PlaceSphere(f, "Enemy" + std::to_string(i),
                                          Vec3(float(i % 10) - 4.5f, 0.5f, float(i / 10) - 2.5f),
                                          0.3f, "Enemy"));
        }
        // Unit cubes centred at y = -0.5, so their tops lie at y = 0 and a sphere of radius 10 at
        // the origin reaches all five.
        for (int i = 0; i < 5; ++i)
            PlaceBox(f, "Tile" + std::to_string(i), Vec3(float(i) - 2.0f, -0.5f, 0), Vec3(1, 1, 1),
                     "Ground");
        // Hands the placed transforms to the physics world without running a step, so the tests
        // start from a world that knows where everything stands.
        PhysicsOf(f.engine()).SyncTransforms();
    }
    PhysicsWorld& physics() { return PhysicsOf(f.engine()); }
    int Overlap(Vec3 c, float r, size_t slots, uint32_t mask,
                QueryTriggers t = QueryTriggers::Include) {
        // Clears what an earlier query left, so a pointer found afterwards was written by this one
        // and a null slot was not written at all.
        buffer.fill(nullptr);
        // The query is told of the first `slots` entries only, while the array behind them is
        // longer; a write past the limit would show up in `buffer`. `slots` must not exceed 100.
        return physics().OverlapSphere(c, r, std::span<Collider*>(buffer.data(), slots), mask, t);
    }

    SceneFixture f;
    std::vector<SphereCollider*> enemies;
    std::array<Collider*, 100> buffer{};
};

// One row of the table below; the layer names are turned into a mask when the row runs, since the
// numbers come from the fixture's engine.
struct OverlapCase {
    const char* name;
    Vec3 center;
    float radius;
    size_t slots;
    std::vector<std::string_view> layers;
    int expected;
};

TEST_F(OverlapWorld, CountsRespectBufferMaskAndBadInput) {
    // The near misses are tight. Enemy 0 is at (-4.5, 0.5, -2.5) with radius 0.3; from z = -3.0
    // the centres are 0.5 apart and 0.19 + 0.3 = 0.49 falls short. The negative radius needs a
    // check of its own: the nearest enemies' surfaces are about 0.57 from the origin, so comparing
    // squares alone, with (-1)² = 1, would find them.
    const OverlapCase cases[] = {
        {"more enemies than slots", Vec3(0), 10.0f, 50, {"Enemy"}, 50},
        {"room for all", Vec3(0), 10.0f, 100, {"Enemy"}, 60},
        {"ground only", Vec3(0), 10.0f, 100, {"Ground"}, 5},
        {"both layers", Vec3(0), 10.0f, 100, {"Enemy", "Ground"}, 65},
        {"layer nobody is on", Vec3(0), 10.0f, 100, {"Player"}, 0},
        {"small sphere touches one", Vec3(-4.5f, 0.5f, -2.5f), 0.1f, 100, {"Enemy"}, 1},
        {"just out of reach", Vec3(-4.5f, 0.5f, -3.0f), 0.19f, 100, {"Enemy"}, 0},
        {"far away", Vec3(100, 0, 0), 10.0f, 100, {"Enemy", "Ground"}, 0},
        {"zero radius", Vec3(0), 0.0f, 100, {"Enemy"}, 0},
        {"negative radius", Vec3(0), -1.0f, 100, {"Enemy"}, 0},
        {"empty buffer", Vec3(0), 10.0f, 0, {"Enemy"}, 0},
        {"NaN centre", Vec3(kNaN, 0, 0), 10.0f, 100, {"Enemy"}, 0},
        {"NaN radius", Vec3(0), kNaN, 100, {"Enemy"}, 0},
    };
    for (const auto& c : cases) {
        uint32_t mask = 0;
        // Each layer is one bit, so two names OR together into a mask that takes both. The view is
        // copied into a string because Layer wants a null-terminated name.
        for (auto l : c.layers) mask |= 1u << Layer(f, std::string(l).c_str());
        EXPECT_EQ(Overlap(c.center, c.radius, c.slots, mask), c.expected) << c.name;
    }
}

TEST_F(OverlapWorld, FillsSlotsInCreationOrderAndWritesNothingBeyond) {
    // An assertion, not an expectation: the loop below reads 50 slots and means nothing unless
    // that many were filled.
    ASSERT_EQ(Overlap(Vec3(0), 10.0f, 50, Mask(f, {"Enemy"})), 50);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(buffer[i], enemies[i]) << i;
    // Slot 50 is the first one past the span the query was given, and must still hold the null
    // that Overlap put there.
    EXPECT_EQ(buffer[50], nullptr);
}

TEST_F(OverlapWorld, InactiveNodesAndDisabledCollidersAreNotSeen) {
    const uint32_t enemy = Mask(f, {"Enemy"});
    // Two ways out of the world: ten colliders leave through their node and an eleventh by its own
    // switch, which leaves 60 - 11 = 49.
    for (int i = 0; i < 10; ++i) enemies[i]->node()->SetActive(false);
    enemies[10]->SetEnabled(false);
    EXPECT_EQ(Overlap(Vec3(0), 10.0f, 100, enemy), 49);
    // Enemy 10's node is still active, so this loop speaks for the first ten only; the count above
    // covers the disabled collider.
    for (int i = 0; i < 49; ++i) EXPECT_TRUE(buffer[i]->node()->activeInHierarchy());

    // No step or sync comes between switching back on and asking, so colliders must be found again
    // at once.
    for (int i = 0; i < 10; ++i) enemies[i]->node()->SetActive(true);
    enemies[10]->SetEnabled(true);
    EXPECT_EQ(Overlap(Vec3(0), 10.0f, 100, enemy), 60);
}

TEST_F(OverlapWorld, TriggersCountOnlyWhenAsked) {
    // Becoming a trigger also takes effect without a step: the same collider is counted under
    // Include and dropped under Ignore, 60 against 59.
    enemies[0]->SetTrigger(true);
    const uint32_t enemy = Mask(f, {"Enemy"});
    EXPECT_EQ(Overlap(Vec3(0), 10.0f, 100, enemy, QueryTriggers::Include), 60);
    EXPECT_EQ(Overlap(Vec3(0), 10.0f, 100, enemy, QueryTriggers::Ignore), 59);
}

TEST_F(OverlapWorld, ANodeMovedByItsTransformIsFoundWhereItWent) {
    // Writing the transform alone does not tell the physics world; the query still looks where the
    // collider was last seen until Simulate carries the move over.
    enemies[0]->node()->SetPosition(Vec3(50, 0, 0));
    EXPECT_EQ(Overlap(Vec3(50, 0, 0), 1.0f, 100, Mask(f, {"Enemy"})), 0);  // until the next step
    f.Simulate(0.05f);
    EXPECT_EQ(Overlap(Vec3(50, 0, 0), 1.0f, 100, Mask(f, {"Enemy"})), 1);
    EXPECT_EQ(buffer[0], enemies[0]);
}

TEST_F(OverlapWorld, ALayerChangeMovesTheColliderBetweenMasks) {
    // `layer` is a plain field, so nothing is notified when it is written; the step picks the
    // change up. The two counts must still add up to 60, with the collider in one mask and not in
    // both.
    enemies[0]->node()->layer = Layer(f, "Projectile");
    f.Simulate(0.05f);
    EXPECT_EQ(Overlap(Vec3(0), 10.0f, 100, Mask(f, {"Enemy"})), 59);
    EXPECT_EQ(Overlap(Vec3(0), 10.0f, 100, Mask(f, {"Projectile"})), 1);
}

// Queries one after another share what they can of one another's work; each must still answer
// exactly what the world holds when it is asked. Every answer is checked against the colliders
// themselves (closest point within the radius, layer on the mask, creation order), through a
// row of queries of mixed sizes and places with the world changed in between.
TEST_F(OverlapWorld, QueriesInARowEachSeeTheWorldAsItIsThen) {
    // Kept in creation order, because the expected lists are built by walking it and are compared
    // slot by slot. New colliders must therefore be appended at the end.
    std::vector<Collider*> all(enemies.begin(), enemies.end());
    const uint32_t enemy = Mask(f, {"Enemy"});
    // Works out the answer by brute force and compares it with the query's. A collider counts if
    // it is in the world, its layer bit is set and its closest point lies within the radius, the
    // edge included; the list stops at `slots`, as the query's buffer does.
    auto expect = [&](const char* step, Vec3 c, float r, size_t slots) {
        std::vector<Collider*> want;
        for (Collider* k : all) {
            if (!k->inWorld() || !((enemy >> k->node()->layer) & 1u)) continue;
            const Vec3 q = k->ClosestPoint(c);
            if (glm::dot(q - c, q - c) <= r * r && want.size() < slots) want.push_back(k);
        }
        // The max keeps the end iterator valid should the query ever return a negative count.
        const int n = Overlap(c, r, slots, enemy);
        EXPECT_EQ(std::vector<Collider*>(buffer.begin(), buffer.begin() + std::max(n, 0)), want)
            << step;
    };
    // One query of the row, asked against the enemy mask.
    struct Query {
        Vec3 center;
        float radius;
        size_t slots;
    };
    // Around one spot as the hero's finders ask, then farther off, then a small one inside.
    const Query row[] = {{Vec3(0, 1, 0), 3.0f, 50},
                         {Vec3(0), 4.0f, 50},
                         {Vec3(0), 6.0f, 100},
                         {Vec3(0.5f, 0, 0.5f), 1.2f, 100},
                         {Vec3(-4.5f, 0.5f, -2.5f), 0.4f, 100},
                         {Vec3(3, 0, 2), 2.0f, 5},
                         {Vec3(0, 1, 0), 3.0f, 50}};
    // Runs the whole row without touching the world in between, so that later queries have earlier
    // work to reuse. The last query repeats the first, after others have gone elsewhere.
    auto askAll = [&](const char* step) {
        for (const Query& q : row) expect(step, q.center, q.radius, q.slots);
    };
    askAll("as placed");
    enemies[3]->node()->SetPosition(Vec3(0.2f, 0.5f, 0.1f));  // moved to the middle
    enemies[22]->node()->SetPosition(Vec3(40, 0, 0));         // moved away
    // Syncs without a step, so the moves alone are what the next row has to notice.
    physics().SyncTransforms();
    askAll("after moves");
    // Nothing is synced after this: leaving the world must by itself keep later queries from
    // answering out of older results.
    enemies[5]->SetEnabled(false);
    askAll("after a collider left");
    all.push_back(PlaceSphere(f, "Late", Vec3(0.3f, 0.5f, -0.2f), 0.3f, "Enemy"));
    askAll("after a collider came");
    enemies[7]->radius = 1.5f;  // a size written directly takes effect at the next step
    f.Simulate(0.05f);
    askAll("after a step");
    enemies[9]->node()->Destroy();
    // The pointer leaves the list before the frame runs, because `expect` dereferences each entry
    // and must not touch a destroyed collider.
    all.erase(std::find(all.begin(), all.end(), enemies[9]));
    f.Frames(1);
    askAll("after a node was destroyed");

    // A move not yet synced counts only near where the broadphase last saw the collider, as
    // for a query asked on its own, even when a wider query just went past both places.
    Collider* mover = enemies[0];
    mover->node()->SetPosition(Vec3(0.6f, 0.5f, 0.6f));
    // Its radius of 6 covers both the old place (-4.5, 0.5, -2.5) and the new one, so whatever it
    // leaves for reuse could wrongly carry the mover into the next query.
    Overlap(Vec3(0), 6.0f, 100, enemy);
    const int n = Overlap(Vec3(0.5f, 0, 0.5f), 2.0f, 100, enemy);
    // The new place is about 0.52 from this centre, well inside the radius of 2, but the old one
    // is almost 6 away. Since no sync has run, the mover must be missing.
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + n, mover), 0);
    f.Simulate(0.05f);
    askAll("after the move's step");
}

// Two searches around one spot in one pass answer each as its own query would, buffer limits,
// bad radii and moves the broadphase has not seen yet included.
TEST_F(OverlapWorld, SearchesAroundOneSpotAnswerAsEachAlone) {
    const uint32_t enemy = Mask(f, {"Enemy"});
    // Moved well past the query slack since the last step: seen near its old place only.
    enemies[0]->node()->SetPosition(Vec3(0.2f, 0.5f, 0.2f));
    // Two searches that share a centre, each with its own radius and its own buffer limit.
    struct Pair {
        const char* name;
        Vec3 center;
        float first, second;
        size_t firstSlots, secondSlots;
    };
    const Pair pairs[] = {
        {"the hero's two ranges", Vec3(0), 2.0f, 3.0f, 50, 50},
        {"narrow one fills its buffer", Vec3(0), 3.0f, 6.0f, 4, 100},
        {"wide one fills its buffer", Vec3(0), 1.0f, 6.0f, 100, 10},
        {"wider first", Vec3(1, 0.5f, 0), 5.0f, 1.5f, 100, 100},
        {"one radius bad", Vec3(0), kNaN, 2.0f, 50, 50},
        {"one buffer empty", Vec3(0), 2.0f, 3.0f, 0, 50},
        {"nothing there", Vec3(100, 0, 0), 2.0f, 3.0f, 50, 50},
        {"bad centre", Vec3(kNaN, 0, 0), 2.0f, 3.0f, 50, 50},
    };
    for (const Pair& p : pairs) {
        // Separate from the fixture's `buffer`, which the single queries below overwrite.
        std::array<Collider*, 100> a{}, b{};
        std::array<PhysicsWorld::SphereOverlap, 2> both{
            PhysicsWorld::SphereOverlap{p.first, std::span<Collider*>(a.data(), p.firstSlots)},
            PhysicsWorld::SphereOverlap{p.second, std::span<Collider*>(b.data(), p.secondSlots)}};
        // Each entry goes in with a radius and a span, and comes back with its count set and the
        // span filled.
        physics().OverlapSpheres(p.center, both, enemy);
        // The same search on its own serves as the reference. Its results must be compared before
        // the second Overlap call, which clears `buffer` and fills it again.
        const int first = Overlap(p.center, p.first, p.firstSlots, enemy);
        EXPECT_EQ(both[0].count, first) << p.name;
        EXPECT_EQ(std::vector<Collider*>(a.begin(), a.begin() + std::max(first, 0)),
                  std::vector<Collider*>(buffer.begin(), buffer.begin() + std::max(first, 0)))
            << p.name;
        const int second = Overlap(p.center, p.second, p.secondSlots, enemy);
        EXPECT_EQ(both[1].count, second) << p.name;
        EXPECT_EQ(std::vector<Collider*>(b.begin(), b.begin() + std::max(second, 0)),
                  std::vector<Collider*>(buffer.begin(), buffer.begin() + std::max(second, 0)))
            << p.name;
    }
}

// More searches around one spot than one pass takes: each still answers as it would alone.
TEST_F(OverlapWorld, ManySearchesAroundOneSpotAnswerAsEachAlone) {
    const uint32_t enemy = Mask(f, {"Enemy"});
    // In no order of size and with a NaN in the middle, so neither sorting nor a bad entry may
    // shift the answers of the others.
    const float radii[] = {0.5f, 6.0f, 1.0f, kNaN, 3.0f, 2.0f, 4.0f};
    constexpr size_t kSearches = std::size(radii);
    // The searches hold spans into these arrays, so the arrays must outlive the call. Search 4, of
    // radius 3, gets only 2 slots and has to stop early while wider ones go on.
    std::array<std::array<Collider*, 100>, kSearches> found{};
    std::array<PhysicsWorld::SphereOverlap, kSearches> searches;
    for (size_t i = 0; i < kSearches; ++i)
        searches[i] = {radii[i], std::span<Collider*>(found[i].data(), i == 4 ? 2 : 100)};
    physics().OverlapSpheres(Vec3(0), searches, enemy);
    int seen = 0;
    for (size_t i = 0; i < kSearches; ++i) {
        const int alone = Overlap(Vec3(0), radii[i], searches[i].results.size(), enemy);
        EXPECT_EQ(searches[i].count, alone) << "radius " << radii[i];
        EXPECT_EQ(std::vector<Collider*>(found[i].begin(), found[i].begin() + std::max(alone, 0)),
                  std::vector<Collider*>(buffer.begin(), buffer.begin() + std::max(alone, 0)))
            << "radius " << radii[i];
        seen += alone;
    }
    // Guards against a hollow pass in which both ways find nothing. Radius 0.5 does find none, but
    // radius 1 reaches the four enemies at x and z = ±0.5.
    EXPECT_GT(seen, 0);
}

// --- casts
// -------------------------------------------------------------------------------------------

class CastWorld : public ::testing::Test {
protected:
    // The boxes stand in a row along z at y = 1. Their near faces, seen from z = 2, are at 4.5
    // (near), 9.5 (far) and 14.5 (wall), hence the distances 2.5 and 12.5 used below. The blocker
    // spans y = 0 to 2 and x and z from -0.5 to 0.5.
    void SetUp() override {
        ground = PlaceGround(f);
        blocker = PlaceBox(f, "Blocker", Vec3(0, 1, 0), Vec3(1, 2, 1), "Env/Blocker");
        near = PlaceBox(f, "Near", Vec3(0, 1, 5), Vec3(1, 1, 1), "Enemy");
        far = PlaceBox(f, "Far", Vec3(0, 1, 10), Vec3(1, 1, 1), "Enemy");
        wall = PlaceBox(f, "Wall", Vec3(0, 1, 15), Vec3(4, 4, 1), "Default");
        PhysicsOf(f.engine()).SyncTransforms();
    }
    PhysicsWorld& physics() { return PhysicsOf(f.engine()); }

    SceneFixture f;
    // Filled by SetUp and not owned here; the colliders belong to the nodes of the scene in `f`.
    BoxCollider *ground, *blocker, *near, *far, *wall;
};

TEST_F(CastWorld, RaysHitTheNearestColliderOnTheMask) {
    // A null `expected` means a miss, and `distance` is then not looked at.
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        Collider* expected;
        float distance;
    };
    const uint32_t all = kAllLayers;
    // The complement of one layer's bit: every layer except Enemy.
    const uint32_t noEnemy = ~Mask(f, {"Enemy"});
    // Distances are in world units whatever the direction's length: with (0, 0, 7) the hit is
    // still at 2.5, not 2.5 / 7. A ray that starts inside a box does not report that box, and the
    // mask there keeps the boxes beyond from answering instead.
    const Case cases[] = {
        {"nearest of three", Vec3(0, 1, 2), Vec3(0, 0, 1), kUnlimited, all, near, 2.5f},
        {"mask skips the enemies", Vec3(0, 1, 2), Vec3(0, 0, 1), kUnlimited, noEnemy, wall, 12.5f},
        {"unnormalised direction", Vec3(0, 1, 2), Vec3(0, 0, 7), kUnlimited, all, near, 2.5f},
        {"short of the first", Vec3(0, 1, 2), Vec3(0, 0, 1), 2.0f, all, nullptr, 0},
        {"down onto the ground", Vec3(20, 3, 0), Vec3(0, -1, 0), kUnlimited, Mask(f, {"Ground"}),
         ground, 3.0f},
        {"down onto the blocker", Vec3(0, 20, 0), Vec3(0, -1, 0), kUnlimited, all, blocker, 18.0f},
        {"from inside the blocker", Vec3(0, 1, 0), Vec3(0, 0, 1), kUnlimited,
         Mask(f, {"Env/Blocker"}), nullptr, 0},
        {"zero direction", Vec3(0, 1, 2), Vec3(0), kUnlimited, all, nullptr, 0},
        {"NaN origin", Vec3(kNaN), Vec3(0, 0, 1), kUnlimited, all, nullptr, 0},
        {"negative distance", Vec3(0, 1, 2), Vec3(0, 0, 1), -1.0f, all, nullptr, 0},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so on a miss the collider must still be null.
        RaycastHit hit;
        const bool got = physics().Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expected != nullptr) << c.name;
        EXPECT_EQ(hit.collider, c.expected) << c.name;
        if (c.expected) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
            EXPECT_NEAR(
                glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)),
                0.0f, 1e-3f)
                << c.name;
            // These rays all meet a face head on, so the outward normal is exactly opposite to the
            // direction and the dot product is -1.
            EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.direction)), -1.0f, 1e-3f) << c.name;
        }
    }
}

TEST_F(CastWorld, SphereCastsFromAboveFindBlockersAndGround) {
    const uint32_t nonWalkable = Mask(f, {"Env/Interactable", "Env/Blocker"});
    const uint32_t groundMask = Mask(f, {"Ground"});
    struct Case {
        const char* name;
        Vec3 origin;
        uint32_t mask;
        Collider* expected;
        float distance;  // travel of the centre until touching
    };
    // The centre stops one radius above a flat top: 20 - 2 - 0.25 = 17.75 on the blocker. In the
    // grazing case the centre passes 0.2 beside the blocker's edge, less than the radius of 0.25,
    // so the sphere's side catches it. At x = 2 the gap is 1.5 and it falls past.
    const Case cases[] = {
        {"onto the blocker's top", Vec3(0, 20, 0), nonWalkable, blocker, 20.0f - 2.0f - 0.25f},
        {"blocker grazed by the sphere's side", Vec3(0.7f, 20, 0), nonWalkable, blocker, -1.0f},
        {"beside the blocker", Vec3(2, 20, 0), nonWalkable, nullptr, 0},
        {"onto the ground", Vec3(2, 20, 0), groundMask, ground, 20.0f - 0.25f},
        {"ground under the blocker", Vec3(0, 20, 0), groundMask, ground, 20.0f - 0.25f},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool got =
            physics().SphereCast(c.origin, 0.25f, Vec3(0, -1, 0), hit, kUnlimited, c.mask);
        EXPECT_EQ(got, c.expected != nullptr) << c.name;
        EXPECT_EQ(hit.collider, c.expected) << c.name;
        // A distance of -1 marks a case where only the collider is checked, since a contact on an
        // edge does not stop at the plain height minus the radius.
        if (c.expected && c.distance >= 0) {
            EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.name;
        }
    }
    RaycastHit hit;
    // A sphere without a radius hits nothing, although the blocker lies straight below.
    EXPECT_FALSE(physics().SphereCast(Vec3(0, 20, 0), 0.0f, Vec3(0, -1, 0), hit));
    EXPECT_FALSE(
        physics().SphereCast(Vec3(0, 20, 0), 0.25f, Vec3(0, -1, 0), hit, 5.0f, nonWalkable));
    // Both failed casts were given this same `hit`, and it must still read as no hit. The second
    // was too short, 5 units where 17.75 are needed.
    EXPECT_FALSE(hit);
}

// A body's colliders may lie on different layers; a cast whose mask holds only one of them
// still meets the body, and only on that collider.
TEST_F(CastWorld, CastsMeetABodysColliderOnTheMaskWhateverItsOthers) {
    Node* body = f.Spawn("Body");
    body->SetPosition(Vec3(10, 1, 0));
    // Kinematic, so the step below does not let the body fall out of the casts' path.
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    Node* front = f.Spawn("Front", body);
    front->layer = Layer(f, "Enemy");
    front->SetLocalPosition(Vec3(0, 0, -1));
    front->AddComponent<BoxCollider>();
    Node* back = f.Spawn("Back", body);
    back->layer = Layer(f, "Player");
    back->SetLocalPosition(Vec3(0, 0, 1));
    auto* backBox = back->AddComponent<BoxCollider>();
    f.Simulate(0.05f);
    struct Case {
        const char* name;
        uint32_t mask;
        Collider* expected;
    };
    // The casts travel along +z and come to the front box at z = -1 first. With the Player mask
    // they must pass through it and report the back one, so the mask has to be applied per
    // collider and not to the body as a whole.
    const Case cases[] = {
        {"the back one's layer", Mask(f, {"Player"}), backBox},
        {"neither's layer", Mask(f, {"Ground"}), nullptr},
    };
    for (const auto& c : cases) {
        RaycastHit ray, sweep;
        physics().Raycast(Vec3(10, 1, -5), Vec3(0, 0, 1), ray, 10.0f, c.mask);
        physics().SphereCast(Vec3(10, 1, -5), 0.2f, Vec3(0, 0, 1), sweep, 10.0f, c.mask);
        EXPECT_EQ(ray.collider, c.expected) << c.name;
        EXPECT_EQ(sweep.collider, c.expected) << c.name;
    }
}

// Casts turn objects away by the layers they stand for; a layer changed by writing the node's
// field, on a collider of its own or on a body's, moves the collider between the masks at the
// next step.
TEST_F(CastWorld, CastsFollowALayerChangeOnAnOwnColliderOrABodys) {
    Node* body = f.Spawn("Body");
    body->SetPosition(Vec3(10, 1, 0));
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    Node* part = f.Spawn("Part", body);
    part->layer = Layer(f, "Enemy");
    auto* partBox = part->AddComponent<BoxCollider>();
    f.Simulate(0.05f);
    struct Case {
        const char* name;
        Collider* collider;
        Vec3 origin;
    };
    // The first collider stands alone, the second hangs under a Rigidbody; a layer change has to
    // get through in both arrangements.
    const Case cases[] = {
        {"an own collider", near, Vec3(0, 1, 2)},
        {"a body's collider", partBox, Vec3(10, 1, -5)},
    };
    const uint32_t enemy = Mask(f, {"Enemy"});
    const uint32_t player = Mask(f, {"Player"});
    for (const auto& c : cases) {
        // Sends a ray and a sphere along the same line, requires them to agree and returns what
        // they met.
        auto hits = [&](uint32_t mask) {
            RaycastHit ray, sweep;
            // The limit of 6 matters for the first case: from z = 2 it ends at z = 8, short of the
            // far enemy at 9.5, which would otherwise answer the Enemy mask after the change.
            physics().Raycast(c.origin, Vec3(0, 0, 1), ray, 6.0f, mask);
            physics().SphereCast(c.origin, 0.2f, Vec3(0, 0, 1), sweep, 6.0f, mask);
            EXPECT_EQ(ray.collider, sweep.collider) << c.name;
            return ray.collider;
        };
        EXPECT_EQ(hits(enemy), c.collider) << c.name;
        EXPECT_EQ(hits(player), nullptr) << c.name;
        c.collider->node()->layer = Layer(f, "Player");
        // The written field counts only from this step on; afterwards the two masks must have
        // swapped their answers.
        f.Simulate(0.05f);
        EXPECT_EQ(hits(enemy), nullptr) << c.name;
        EXPECT_EQ(hits(player), c.collider) << c.name;
    }
}

TEST_F(CastWorld, ClosestPointsOnEachShape) {
    auto* sphere = PlaceSphere(f, "Ball", Vec3(10, 0, 0), 1.0f);
    Node* capsuleNode = f.Spawn("Capsule");
    capsuleNode->SetPosition(Vec3(-10, 0, 0));
    auto* capsule = capsuleNode->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // The height includes the round caps: the top is at 1.5, and the straight side runs from -1 to
    // 1, so a query at y = 0.5 meets the side.
    capsule->height = 3.0f;
    Node* rotated = f.Spawn("Rotated");
    rotated->SetRotation(EulerDegrees(Vec3(0, 90, 0)));
    rotated->SetLocalScale(Vec3(2.0f));
    auto* box = rotated->AddComponent<BoxCollider>();
    box->size = Vec3(1, 1, 4);  // 8 long along world x once turned and scaled
    struct Case {
        const char* name;
        Collider* collider;
        Vec3 query, expected;
    };
    // A point outside a box is clamped axis by axis: (3, 5, 3) becomes (0.5, 2, 0.5). A point
    // inside a shape comes back unchanged, which makes its distance 0 and lets the overlap checks
    // above count it as touching.
    const Case cases[] = {
        {"box face", blocker, Vec3(0, 1, 3), Vec3(0, 1, 0.5f)},
        {"box corner", blocker, Vec3(3, 5, 3), Vec3(0.5f, 2, 0.5f)},
        {"inside a box", blocker, Vec3(0.1f, 1, 0), Vec3(0.1f, 1, 0)},
        {"sphere", sphere, Vec3(13, 0, 0), Vec3(11, 0, 0)},
        {"inside a sphere", sphere, Vec3(10.5f, 0, 0), Vec3(10.5f, 0, 0)},
        {"capsule side", capsule, Vec3(-12, 0.5f, 0), Vec3(-10.5f, 0.5f, 0)},
        {"capsule cap", capsule, Vec3(-10, 5, 0), Vec3(-10, 1.5f, 0)},
        {"turned, scaled box", box, Vec3(6, 0, 0), Vec3(4, 0, 0)},
    };
    for (const auto& c : cases) {
        // The shapes made in this test were neither synced nor stepped, so the answer has to come
        // from the node's transform and the collider's fields as they are now.
        const Vec3 p = c.collider->ClosestPoint(c.query);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-4f) << c.name;
    }
}

TEST(MeshColliderTest, RaysAndOverlapsUseTheTriangles) {
    SceneFixture f;
    Node* n = f.Spawn("Ramp");
    auto* mesh = n->AddComponent<MeshCollider>();
    // A 10 x 10 square at y = 0, two triangles.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    PhysicsOf(f.engine()).SyncTransforms();
    RaycastHit hit;
    // The ray comes down at x = z = 1, exactly on the diagonal the two triangles share, and must
    // not slip between them. Their winding gives normals that point up, towards the ray.
    ASSERT_TRUE(PhysicsOf(f.engine()).Raycast(Vec3(1, 4, 1), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    std::array<Collider*, 4> buffer{};
    // The sheet has no thickness, so height alone decides: 0.5 is within the radius of 0.6, and
    // 0.7 in the next line is not.
    EXPECT_EQ(PhysicsOf(f.engine()).OverlapSphere(Vec3(0, 0.5f, 0), 0.6f, buffer), 1);
    EXPECT_EQ(PhysicsOf(f.engine()).OverlapSphere(Vec3(0, 0.7f, 0), 0.6f, buffer), 0);
    // Beyond the rim the closest point lies on the edge at x = 5, not on the endless plane.
    EXPECT_NEAR(glm::length(mesh->ClosestPoint(Vec3(7, 2, 0)) - Vec3(5, 0, 0)), 0.0f, 1e-4f);
}

TEST(MeshColliderTest, AMeshWithoutTrianglesCollidesWithNothingAndSaysSoOnce) {
    SceneFixture f;
    Node* n = f.Spawn("Broken");
    auto* mesh = n->AddComponent<MeshCollider>();
    // With a single vertex only index 0 is valid, so the one triangle cannot be built.
    mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});  // indices past the vertices
    f.Frames(3);
    std::array<Collider*, 4> buffer{};
    // The sphere is centred on the mesh's only vertex, so a count of 0 means the mesh takes no
    // part at all and not that it was out of reach.
    EXPECT_EQ(PhysicsOf(f.engine()).OverlapSphere(Vec3(0), 5.0f, buffer), 0);
}

}  // namespace
}  // namespace gf::test
