// The crowd starts with room for the scene's agents and grows as more come: the agents moved into
// a larger crowd steer on exactly as in one made large enough at the start, and a crowd at
// navigation.json's maxAgents refuses the next agent with an error naming it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "scene_fixture.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

void Ground(SceneFixture& f) {
    Node* ground = f.Spawn("Ground");
    ground->layer = f.engine().layers().NameToLayer("Ground");
    ground->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(40, 1, 40);
    Node* wall = f.Spawn("Wall");
    wall->layer = f.engine().layers().NameToLayer("Env/Blocker");
    wall->SetPosition(Vec3(-2, 1, 0));
    wall->AddComponent<BoxCollider>()->size = Vec3(1, 2, 8);
}

NavMeshAgent* Agent(SceneFixture& f, const std::string& name, Vec3 at) {
    Node* n = f.Spawn(name);
    n->SetPosition(at);
    auto* a = n->AddComponent<NavMeshAgent>();
    a->speed = 4.0f;
    a->acceleration = 16.0f;
    a->stoppingDistance = 0.5f;
    return a;
}

struct Pose {
    Vec3 position;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};

struct Story {
    std::vector<std::vector<Pose>> frames;  // every agent's pose after each frame
    std::vector<int> capacities;            // the crowd's after each frame
};

// Twenty walkers converge from a ring on a point that sways behind a wall while twenty more stand
// in a far corner, beyond any walker's reach; later the standers set off toward the walkers too.
// With `standersLater` the standers join only once the walkers are under way, past the first
// crowd's 32 slots; otherwise they are there when the mesh (and the crowd) is built. Either
// way the walkers come first in the crowd and the standers after.
Story Tell(bool standersLater) {
    SceneFixture f;
    Ground(f);
    std::vector<NavMeshAgent*> walkers, standers;
    auto addStanders = [&] {
        for (int i = 0; i < 20; ++i)
            standers.push_back(
                Agent(f, "Stander" + std::to_string(i),
                      Vec3(12.0f + 1.5f * float(i % 5), 0, 12.0f + 1.5f * float(i / 5))));
    };
    if (standersLater) NavigationOf(f.engine()).Rebuild();
    for (int i = 0; i < 20; ++i) {
        const float a = 6.2831853f * float(i) / 20.0f;
        walkers.push_back(
            Agent(f, "Walker" + std::to_string(i), Vec3(8 * std::cos(a), 0, 8 * std::sin(a))));
    }
    if (!standersLater) {
        addStanders();
        NavigationOf(f.engine()).Rebuild();
    }
    Story story;
    for (int frame = 0; frame < 300; ++frame) {
        if (standersLater && frame == 40) addStanders();
        const Vec3 goal(-4.0f, 0, 3.0f * std::sin(float(frame) * 0.03f));
        for (NavMeshAgent* a : walkers) a->SetDestination(goal);
        if (frame >= 120)
            for (NavMeshAgent* a : standers) a->SetDestination(goal + Vec3(3, 0, 0));
        f.Frames(1);
        std::vector<Pose>& poses = story.frames.emplace_back();
        for (NavMeshAgent* a : walkers)
            poses.push_back({a->node()->position(), a->node()->rotation()});
        if (!standersLater || frame >= 40)
            for (NavMeshAgent* a : standers)
                poses.push_back({a->node()->position(), a->node()->rotation()});
        story.capacities.push_back(NavigationOf(f.engine()).stats().crowdCapacity);
    }
    return story;
}

TEST(CrowdCapacityTest, AGrownCrowdSteersExactlyAsOneMadeLargeEnough) {
    const Story large = Tell(false);
    const Story grown = Tell(true);
    EXPECT_EQ(large.capacities.front(), 64);
    EXPECT_EQ(large.capacities.back(), 64);
    EXPECT_EQ(grown.capacities.front(), 32);  // grew once the standers came
    EXPECT_EQ(grown.capacities.back(), 64);
    ASSERT_EQ(large.frames.size(), grown.frames.size());
    for (size_t frame = 40; frame < large.frames.size(); ++frame)
        ASSERT_EQ(large.frames[frame], grown.frames[frame]) << "frame " << frame;
    for (size_t frame = 0; frame < 40; ++frame) {  // the walkers alone, before the standers came
        const std::vector<Pose>& all = large.frames[frame];
        ASSERT_EQ(std::vector<Pose>(all.begin(), all.begin() + 20), grown.frames[frame])
            << "frame " << frame;
    }
    // The walkers did walk, and the standers set off.
    EXPECT_NE(large.frames[39][0], large.frames[0][0]);
    EXPECT_NE(large.frames.back()[39], large.frames[119][39]);
}

class FullCrowd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        log::ClearCaptured();
        dir = fs::temp_directory_path() /
              ("gf_nav_full_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(GF_CONTENT_DIR) / "layers.json", dir / "layers.json");
        std::ofstream(dir / "build.json") << R"({"scenes": []})";
        std::ofstream(dir / "navigation.json") << "{\"maxAgents\": " << GetParam() << "}";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_P(FullCrowd, TheAgentBeyondMaxAgentsStaysOffWithAnErrorAndJoinsOnceThereIsRoom) {
    const int most = GetParam();
    EngineSettings s = SceneFixture::Defaults();
    s.contentDir = dir.string();
    SceneFixture f(s);
    Ground(f);
    NavigationOf(f.engine()).Rebuild();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i <= most; ++i)
        agents.push_back(
            Agent(f, "A" + std::to_string(i),
                  Vec3(-15.0f + float(i % 20) * 1.5f, 0, -15.0f + float(i / 20) * 1.5f)));
    for (int i = 0; i < most; ++i) EXPECT_TRUE(agents[size_t(i)]->isOnNavMesh()) << i;
    EXPECT_FALSE(agents.back()->isOnNavMesh());
    EXPECT_EQ(NavigationOf(f.engine()).stats().crowdCapacity, most);
    const std::string error = "A" + std::to_string(most) + ": the crowd is full (" +
                              std::to_string(most) + " agents); raise maxAgents in navigation.json";
    ASSERT_FALSE(log::RecentErrors().empty());
    EXPECT_NE(log::RecentErrors().back().find(error), std::string::npos)
        << log::RecentErrors().back();
    agents.front()->SetEnabled(false);
    f.Simulate(0.1f);
    EXPECT_TRUE(agents.back()->isOnNavMesh());
}

// Fewer than the first crowd's slots, and more: the crowd grows up to the limit, not past it.
INSTANTIATE_TEST_SUITE_P(Limits, FullCrowd, ::testing::Values(5, 40));

}  // namespace
}  // namespace gf::test
