// The hero's shots as the hero template builds them: a shot that hits a wall a few metres off
// stops there, and its streak stays in sight for half a second, long enough to read on a phone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/content/content_loader.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider_kinds.h"
#include "platform/resources/resources.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(ShotStreak, AShotThatHitsAWallStopsThereAndStaysInSightHalfASecond) {
    test::SceneFixture f;
    std::string error;
    const Template* hero = f.engine().resources().LoadTemplate("player/hero", error);
    ASSERT_NE(hero, nullptr) << error;
    std::vector<std::string> errors;
    Node* root = f.engine().content().Instantiate(f.scene(), *hero, nullptr, errors);
    ASSERT_NE(root, nullptr);
    std::vector<ParticleSystem*> systems;
    root->GetComponentsInChildren(systems, /*includeInactive=*/true);

    // Each gun's shots, lifted out of the hero (he plays no part in a shot's flight), each
    // facing a wall of its own three units ahead.
    std::vector<std::pair<Handle<ParticleSystem>, std::string>> guns;
    for (ParticleSystem* shot : systems) {
        if (shot->node()->name() != "Bullets") continue;
        guns.emplace_back(shot, shot->node()->Path());
        Node* n = shot->node();
        n->SetParent(nullptr, true);
        n->SetActive(true);
        Node* wall = f.Spawn("Wall");
        wall->layer = f.engine().layers().NameToLayer("Env/Blocker");
        wall->SetPositionAndRotation(n->position() + n->TransformDirection(Vec3(0, 0, 3)),
                                     n->rotation());
        wall->AddComponent<BoxCollider>()->size = Vec3(2.0f, 2.0f, 0.2f);
    }
    ASSERT_FALSE(guns.empty());
    f.Frames(1);
    for (auto& [handle, path] : guns) {
        ParticleSystem* shot = handle.get();
        ASSERT_NE(shot, nullptr) << path;
        shot->Play(false);
        float stopped = -1.0f, seen = 0.0f;
        for (int frame = 1; frame <= 120; ++frame) {
            f.Frames(1);
            const float t = frame * f.time().deltaTime;
            if (stopped < 0.0f && shot->particleCount() == 0) stopped = t;
            if (shot->particleCount() > 0 || shot->leftTrailCount() > 0) seen = t;
        }
        ASSERT_GT(stopped, 0.0f) << path << ": the shot never stopped";
        EXPECT_LT(stopped, 0.3f) << path << ": the wall stops it";
        EXPECT_GE(seen, 0.5f) << path << ": gone too soon to read";
    }
}

}  // namespace
}  // namespace gf
