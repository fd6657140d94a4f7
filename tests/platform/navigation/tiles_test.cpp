// The walkable mesh in tiles: a carving obstacle rebuilds the tiles it reaches into and no
// more, agents elsewhere walk on undisturbed, and paths and queries cross tile edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_settings.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "scene_fixture.h"

namespace gf::test {
namespace {

constexpr float kHalf = 20.0f;  // the ground is 40 x 40, centred on the origin, top at y = 0

class NavTiles : public ::testing::Test {
protected:
    void SetUp() override {
        Node* ground = f.Spawn("Ground");
        ground->layer = f.engine().layers().NameToLayer("Ground");
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(2 * kHalf, 1, 2 * kHalf);
        nav().Rebuild();
        ASSERT_TRUE(nav().hasMesh());
        tile = nav().tileSize();
        // Room for a small carve well inside one tile, its widening and the tile's border.
        ASSERT_GE(tile.x, 6.0f);
        ASSERT_GE(tile.y, 6.0f);
        ASSERT_GT(nav().stats().tiles, 4);
    }
    NavigationWorld& nav() { return NavigationOf(f.engine()); }
    // The lowest corner of tile (x, z) of the grid, which starts at the ground's corner.
    Vec3 Corner(int x, int z) const {
        return Vec3(-kHalf + float(x) * tile.x, 0, -kHalf + float(z) * tile.y);
    }
    NavMeshObstacle* Gate(Vec3 at, Vec3 size) {
        Node* n = f.Spawn("Gate");
        n->SetPosition(at + Vec3(0, 1, 0));
        auto* o = n->AddComponent<NavMeshObstacle>();
        o->size = size;
        o->carving = true;
        o->carveOnlyStationary = false;
        return o;
    }
    NavMeshAgent* Agent(Vec3 at) {
        Node* n = f.Spawn("Agent");
        n->SetPosition(at);
        auto* a = n->AddComponent<NavMeshAgent>();
        a->speed = 5.0f;
        a->acceleration = 20.0f;
        return a;
    }
    std::vector<Vec3> Edges() {
        std::vector<Vec3> e;
        nav().CollectEdges(e);
        return e;
    }

    SceneFixture f;
    Vec2 tile{0.0f};
};

TEST_F(NavTiles, ACarveRebuildsTheTilesItReachesIntoAndItsRemovalRestoresThem) {
    struct Case {
        const char* what;
        Vec3 at;
        Vec3 size;
        int tiles;
    };
    const Vec3 small(1, 2, 1);
    const Vec3 inner = Corner(1, 1) + Vec3(tile.x, 0, tile.y) * 0.5f;  // tile (1, 1)'s centre
    const int across = int(std::lround(2 * kHalf / tile.x));
    const NavSettings& set = nav().settings();
    const float radius = set.agentRadius;
    const float border = (std::ceil(radius / set.cellSize) + 3.0f) * set.cellSize;
    const Case cases[] = {
        {"inside one tile", inner, small, 1},
        {"over the edge between two tiles", Corner(2, 1) + Vec3(0, 0, tile.y * 0.5f), small, 2},
        {"on the corner of four tiles", Corner(2, 2), small, 4},
        // A tile is built over a border (the radius and three cells) past its edge: a carve
        // whose widening alone reaches into the next tile's border changes that tile too.
        {"short of the next tile, its widening reaching over its border",
         Corner(2, 1) + Vec3(-(0.5f + border + radius - 0.2f), 0, tile.y * 0.5f), small, 2},
        {"far enough short of the next tile",
         Corner(2, 1) + Vec3(-(0.5f + border + 1.5f * radius + 0.6f), 0, tile.y * 0.5f), small, 1},
        {"across the ground inside one row", Vec3(0, 0, inner.z), Vec3(2 * kHalf, 2, 1), across},
    };
    const std::vector<Vec3> whole = Edges();
    const int polygons = nav().stats().polygons;
    for (const Case& c : cases) {
        const int builds = nav().stats().builds;
        // Asked just before the carve and again after it: a nearest point remembered from the
        // mesh before its tiles changed would still be found.
        NavMeshHit hit;
        EXPECT_TRUE(nav().SamplePosition(c.at, hit, 0.5f)) << c.what << ": not walkable before";
        NavMeshObstacle* gate = Gate(c.at, c.size);
        f.Simulate(0.1f);
        EXPECT_EQ(nav().stats().builds, builds + 1) << c.what;
        EXPECT_EQ(nav().stats().tilesLastBuild, c.tiles) << c.what;
        EXPECT_EQ(nav().stats().carves, 1) << c.what;
        EXPECT_FALSE(nav().SamplePosition(c.at, hit, 0.5f)) << c.what << ": not cut out";
        // The patched mesh is the one a whole build with the carve makes.
        const std::vector<Vec3> patched = Edges();
        nav().Rebuild();
        EXPECT_EQ(Edges(), patched) << c.what << ": the patch differs from a whole build";

        gate->node()->Destroy();  // at the frame's end: a step after it heals the mesh
        f.Simulate(0.1f);
        EXPECT_EQ(nav().stats().builds, builds + 3) << c.what;
        EXPECT_EQ(nav().stats().tilesLastBuild, c.tiles) << c.what;
        EXPECT_EQ(nav().stats().carves, 0) << c.what;
        EXPECT_EQ(nav().stats().polygons, polygons) << c.what;
        EXPECT_EQ(Edges(), whole) << c.what << ": the healed mesh differs from the first";
        EXPECT_TRUE(nav().SamplePosition(c.at, hit, 0.5f)) << c.what << ": not healed";
    }
}

TEST_F(NavTiles, AGateAcrossTheGroundCutsTheFarSideOffUntilItOpens) {
    const Vec3 near(3, 0, -10), far(3, 0, 12);
    ASSERT_TRUE(nav().IsReachable(near, far, 1.0f));
    NavMeshObstacle* gate = Gate(Corner(0, 2) + Vec3(kHalf, 0, 0.5f * tile.y), Vec3(40, 2, 1));
    f.Simulate(0.1f);
    EXPECT_FALSE(nav().IsReachable(near, far, 1.0f));
    EXPECT_TRUE(nav().IsReachable(near, Vec3(-15, 0, -18), 1.0f));  // the near side still joins
    gate->SetEnabled(false);
    f.Simulate(0.1f);
    EXPECT_TRUE(nav().IsReachable(near, far, 1.0f));
}

TEST_F(NavTiles, AnAgentWhereAGateClosesIsPutBesideItAndOneFarAwayWalksOnUndisturbed) {
    // The same walk twice, once with a gate closing at frame 20 in another row of tiles; the
    // far walker must move bit for bit alike. The one standing in the gate's way is moved out.
    const float gateZ = Corner(0, 3).z + 0.5f * tile.y;
    auto walk = [&](bool close) {
        SceneFixture g;
        Node* ground = g.Spawn("Ground");
        ground->layer = g.engine().layers().NameToLayer("Ground");
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(2 * kHalf, 1, 2 * kHalf);
        NavigationOf(g.engine()).Rebuild();
        auto agent = [&](Vec3 at) {
            Node* n = g.Spawn("Agent");
            n->SetPosition(at);
            auto* a = n->AddComponent<NavMeshAgent>();
            a->speed = 5.0f;
            return a;
        };
        NavMeshAgent* walker = agent(Vec3(-18, 0, -18));
        NavMeshAgent* inTheWay = agent(Vec3(10, 0, gateZ));
        walker->SetDestination(Vec3(18, 0, Corner(0, 1).z + 1.0f));  // rows 0 and 1 only
        std::vector<Vec3> path;
        for (int frame = 0; frame < 240; ++frame) {
            if (close && frame == 20) {
                Node* n = g.Spawn("Gate");
                n->SetPosition(Vec3(0, 1, gateZ));
                auto* o = n->AddComponent<NavMeshObstacle>();
                o->size = Vec3(40, 2, 1);
                o->carving = true;
                o->carveOnlyStationary = false;
            }
            g.Frames(1);
            path.push_back(walker->node()->position());
        }
        if (close) {
            EXPECT_EQ(NavigationOf(g.engine()).stats().carves, 1);
            EXPECT_TRUE(inTheWay->isOnNavMesh());
            EXPECT_GE(std::abs(inTheWay->node()->position().z - gateZ), 0.9f);
        }
        return path;
    };
    const std::vector<Vec3> open = walk(false);
    const std::vector<Vec3> closed = walk(true);
    ASSERT_EQ(open.size(), closed.size());
    for (size_t i = 0; i < open.size(); ++i) ASSERT_EQ(open[i], closed[i]) << "frame " << i;
    EXPECT_GT(glm::length(open.back() - open.front()), 15.0f);  // it did walk meanwhile
}

TEST_F(NavTiles, PathsAndQueriesCrossTileEdges) {
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{-18, 0, -18}, {18, 0, 18}},  // corner to corner, through the grid's diagonal
        {Corner(1, 1) + Vec3(-1, 0, 3), Corner(1, 1) + Vec3(1, 0, 3)},  // just over one edge
        {{-18, 0, 17}, {17, 0, -18}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(nav().IsReachable(c.from, c.to, 1.0f));
        NavMeshAgent* a = Agent(c.from);
        ASSERT_TRUE(a->SetDestination(c.to));
        f.Simulate(12.0f);
        EXPECT_LT(glm::length(a->node()->position() - c.to), 0.3f) << c.to.x << ", " << c.to.z;
        a->node()->Destroy();
    }
    // On the tiles' corners the mesh is there, with no seam (its height is good to a cell).
    for (int i = 1; float(i) * tile.x < 2 * kHalf - 1; ++i) {
        NavMeshHit hit;
        const Vec3 p = Corner(i, i);
        ASSERT_TRUE(nav().SamplePosition(p, hit, 0.5f)) << i;
        EXPECT_LT(glm::length(Vec2(hit.position.x - p.x, hit.position.z - p.z)), 0.01f) << i;
        EXPECT_LE(std::abs(hit.position.y), nav().settings().cellHeight + 0.01f) << i;
    }
    // The edges drawn span every tile.
    float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    for (Vec3 p : Edges()) {
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowZ = std::min(lowZ, p.z);
        highZ = std::max(highZ, p.z);
    }
    EXPECT_LT(lowX, -kHalf + 1.0f);
    EXPECT_GT(highX, kHalf - 1.0f);
    EXPECT_LT(lowZ, -kHalf + 1.0f);
    EXPECT_GT(highZ, kHalf - 1.0f);
}

TEST(NavTileSettingsTest, TileCellsIsAWholeNumberFrom16To512) {
    struct Case {
        const char* json;
        int tileCells;  // after loading; 48 is the default kept on refusal
        bool ok;
    };
    const Case cases[] = {
        {R"({"tileCells": 64})", 64, true},     {R"({"tileCells": 16})", 16, true},
        {R"({"tileCells": 512})", 512, true},   {R"({"tileCells": 15})", 48, false},
        {R"({"tileCells": 513})", 48, false},   {R"({"tileCells": 32.5})", 48, false},
        {R"({"tileCells": "big"})", 48, false},
    };
    for (const Case& c : cases) {
        NavSettings s;
        std::vector<std::string> errors;
        EXPECT_EQ(s.Load(nlohmann::json::parse(c.json), "navigation.json", errors), c.ok) << c.json;
        EXPECT_EQ(s.tileCells, c.tileCells) << c.json;
        if (!c.ok) {
            ASSERT_EQ(errors.size(), 1u) << c.json;
            EXPECT_EQ(errors[0], "navigation.json: /tileCells: expected an integer 16..512");
        }
    }
}

}  // namespace
}  // namespace gf::test
