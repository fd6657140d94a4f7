// The crowd's step passes over agents at rest that nothing can move, and the crowd moves exactly
// as if it had stepped them: every agent's pose and velocity, frame by frame, bit for bit, while
// guards stand idle, a pack pushed apart comes to stand touching and a guard walks into it,
// walkers crowd round standers and brush past them, a runner charges into a stander in a narrow
// corridor and shoves it along, an avoided rock stands among them, standers are sent off, one is
// carried away by its transform and a carving gate cuts the mesh under them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider_kinds.h"
#include "scene_fixture.h"

namespace gf::test {
namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
    bool operator==(const Pose&) const = default;
};

struct Story {
    std::vector<std::vector<Pose>> frames;  // every agent's pose after each frame
    int mostSpared = 0;                     // agents passed over in one step, at most
    int sparedSteps = 0;                    // steps that passed over any
    float plugPushed = 0.0f;                // the farthest the stander in the corridor was shoved
    NavigationStats last;                   // after the last frame
};

NavMeshAgent* Agent(SceneFixture& f, const std::string& name, Vec3 at, float radius) {
    Node* n = f.Spawn(name);
    n->SetPosition(at);
    auto* a = n->AddComponent<NavMeshAgent>();
    a->speed = 4.0f;
    a->acceleration = 16.0f;
    a->stoppingDistance = 0.5f;
    a->radius = radius;
    return a;
}

Story Tell(bool spared) {
    SceneFixture f;
    Node* ground = f.Spawn("Ground");
    ground->layer = f.engine().layers().NameToLayer("Ground");
    ground->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(60, 1, 60);
    // A slope, with a stander on it.
    Node* ramp = f.Spawn("Ramp");
    ramp->layer = f.engine().layers().NameToLayer("Ground");
    ramp->SetPosition(Vec3(-15, 0.5f, 15));
    ramp->SetRotation(glm::angleAxis(glm::radians(17.0f), glm::normalize(Vec3(1, 0, 0.3f))));
    ramp->AddComponent<BoxCollider>()->size = Vec3(8, 1, 8);
    // A corridor too narrow to pass a stander in it without shoving it along.
    for (float x : {13.5f, 16.5f}) {
        Node* wall = f.Spawn("Wall");
        wall->layer = f.engine().layers().NameToLayer("Env/Blocker");
        wall->SetPosition(Vec3(x, 1, -12));
        wall->AddComponent<BoxCollider>()->size = Vec3(1, 2, 16);
    }
    NavigationWorld& nav = NavigationOf(f.engine());
    nav.SetRestingSpared(spared);
    nav.SetNeighboursChecked(true);
    std::vector<NavMeshAgent*> all;
    all.reserve(80);
    // Guards alone in far corners, a tight knot of them (near each other, not touching), and
    // standers in a row across the walkers' way.
    for (int i = 0; i < 6; ++i)
        all.push_back(Agent(f, "Guard" + std::to_string(i),
                            Vec3(-25.0f + 3.0f * float(i), 0, -25.0f + float(i % 2)), 0.4f));
    for (int i = 0; i < 3; ++i)
        all.push_back(Agent(f, "Knot" + std::to_string(i),
                            Vec3(22.0f + 2.2f * float(i), 0, 22.0f + float(i % 2)), 0.85f));
    std::vector<NavMeshAgent*> standers;
    standers.reserve(5);
    for (int i = 0; i < 5; ++i)
        standers.push_back(Agent(f, "Stander" + std::to_string(i),
                                 Vec3(-3.0f + 1.5f * float(i), 0, 0.3f * float(i % 2)), 0.45f));
    all.insert(all.end(), standers.begin(), standers.end());
    std::vector<NavMeshAgent*> walkers;
    walkers.reserve(8);
    for (int i = 0; i < 8; ++i)
        walkers.push_back(Agent(f, "Walker" + std::to_string(i),
                                Vec3(-4.0f + 1.1f * float(i), 0, -12.0f), i % 2 ? 0.4f : 0.7f));
    all.insert(all.end(), walkers.begin(), walkers.end());
    // A pack placed overlapping, to be pushed apart until it stands, its members touching: most
    // of a fight's ring stands so. A guard is later sent into it.
    for (int i = 0; i < 40; ++i)
        all.push_back(Agent(f, "Pack" + std::to_string(i),
                            Vec3(-23.0f + 0.8f * float(i % 5), 0, 2.0f + 0.8f * float(i / 5)),
                            i % 3 ? 0.45f : 0.6f));
    NavMeshAgent* sloped = Agent(f, "OnTheSlope", Vec3(-14.3f, 1.5f, 15.6f), 0.4f);
    all.push_back(sloped);
    NavMeshAgent* plug = Agent(f, "Plug", Vec3(15, 0, -12), 0.45f);
    // A runner slow to brake, let go of its path at speed: braking it steers round nothing.
    NavMeshAgent* runner = Agent(f, "Runner", Vec3(15, 0, -28), 0.7f);
    runner->speed = 8.0f;
    runner->acceleration = 3.0f;
    all.push_back(plug);
    all.push_back(runner);
    Node* rock = f.Spawn("Rock");
    rock->SetPosition(Vec3(6, 0, 4));
    auto* avoided = rock->AddComponent<NavMeshObstacle>();
    avoided->shape = ObstacleShape::Capsule;
    avoided->size = Vec3(1.5f, 2, 1.5f);
    nav.Rebuild();
    const Vec3 start0 = standers[0]->node()->position();
    const Vec3 plugged = plug->node()->position();
    EXPECT_TRUE(sloped->isOnNavMesh());
    EXPECT_GT(sloped->node()->position().y, 0.3f);  // up the slope, off the flat ground

    Story story;
    NavMeshObstacle* gate = nullptr;
    for (int frame = 0; frame < 1200; ++frame) {
        // The walkers make for a stander's very spot first, then go past the standers and on,
        // brushing the knot.
        const Vec3 goal = frame < 300 ? start0 : frame < 600 ? Vec3(0, 0, 12) : Vec3(20, 0, 19);
        if (frame % 20 == 0)
            for (size_t i = 0; i < walkers.size(); ++i)
                walkers[i]->SetDestination(goal + Vec3(0.8f * float(i % 4), 0, float(i / 4)));
        if (frame == 100) runner->SetDestination(Vec3(15, 0, 0));  // through the corridor
        if (runner->hasPath() && runner->node()->position().z > -17.0f) runner->ResetPath();
        if (frame == 350) standers[3]->SetDestination(Vec3(-20, 0, -20));      // to the guards
        if (frame == 500) all[2]->SetDestination(Vec3(-20, 0, 5));             // a guard sets off
        if (frame == 550) standers[4]->node()->SetPosition(Vec3(10, 0, -10));  // carried off
        if (frame == 650) {  // a gate between the guards, cut into the mesh once still
            Node* n = f.Spawn("Gate");
            n->SetPosition(Vec3(-18, 1, -22));
            gate = n->AddComponent<NavMeshObstacle>();
            gate->size = Vec3(6, 2, 1);
            gate->carving = true;
        }
        if (frame == 900) gate->SetEnabled(false);
        f.Frames(1);
        std::vector<Pose>& poses = story.frames.emplace_back();
        for (NavMeshAgent* a : all)
            poses.push_back({a->node()->position(), a->node()->rotation(), a->velocity()});
        const int now = nav.stats().sparedLastStep;
        story.mostSpared = std::max(story.mostSpared, now);
        story.sparedSteps += now > 0;
        story.plugPushed =
            std::max(story.plugPushed, glm::length(plug->node()->position() - plugged));
    }
    story.last = nav.stats();
    return story;
}

TEST(CrowdRestTest, AgentsAtRestPassedOverMoveExactlyAsWhenStepped) {
    const Story stepped = Tell(false);
    const Story spared = Tell(true);
    EXPECT_EQ(stepped.sparedSteps, 0);
    // Every walker got the neighbours foreseen for it, in the pack too, where the crowd's
    // grid search stops at its cap.
    for (const Story* s : {&stepped, &spared}) {
        EXPECT_GT(s->last.neighboursForeseen, 20000);
        EXPECT_EQ(s->last.neighboursMisforeseen, 0);
    }
    // The far guards, the knot and most of the pack once it stands are passed over, most of
    // the time.
    EXPECT_GE(spared.mostSpared, 45);
    EXPECT_GT(spared.sparedSteps, 900);
    // The runner did shove the stander in its way along the corridor.
    EXPECT_GT(spared.plugPushed, 1.0f);
    ASSERT_EQ(stepped.frames.size(), spared.frames.size());
    for (size_t frame = 0; frame < stepped.frames.size(); ++frame)
        for (size_t i = 0; i < stepped.frames[frame].size(); ++i)
            ASSERT_EQ(stepped.frames[frame][i], spared.frames[frame][i])
                << "frame " << frame << ", agent " << i;
}

}  // namespace
}  // namespace gf::test
