#include <gtest/gtest.h>

#include "platform/scene/node.h"
#include "scene_fixture.h"
#include "vfx/ghost_bullet.h"

namespace gf {
namespace {

TEST(GhostBullet, LeavesItsShooterAndFliesAlongItsWorldForward) {
    test::SceneFixture f;
    Node* ghost = f.Spawn("Ghost");
    ghost->SetPosition(Vec3(2, 1, 0));
    ghost->SetRotation(EulerDegrees(Vec3(0, 90, 0)));
    Node* bulletNode = f.Spawn("Bullet", ghost);
    bulletNode->SetLocalRotation(EulerDegrees(Vec3(0, -45, 0)));  // 45° in the world
    auto* bullet = bulletNode->AddComponent<GhostBullet>();
    bullet->speed = 0.2f;
    EXPECT_EQ(bulletNode->parent(), nullptr);
    const Vec3 start = bulletNode->position();
    EXPECT_NEAR(glm::length(start - Vec3(2, 1, 0)), 0.0f, 1e-5f);
    f.engine().time().timeScale = 1.0f;
    f.Simulate(1.0f);  // 50 physics steps
    const Vec3 moved = bulletNode->position() - start;
    const Vec3 along = glm::normalize(Vec3(1, 0, 1));
    // Straight along its 45° heading, not the 90° that turning the forward twice would give.
    EXPECT_NEAR(glm::length(moved), 10.0f, 0.25f);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), along), 1.0f, 1e-4f);
    // Paused, it hangs in the air.
    f.engine().time().timeScale = 0.0f;
    const Vec3 held = bulletNode->position();
    f.Simulate(0.5f);
    EXPECT_EQ(bulletNode->position(), held);
}

}  // namespace
}  // namespace gf
