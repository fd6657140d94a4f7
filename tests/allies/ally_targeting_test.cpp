/*
 * Tests the lists of nearby enemies that PlayerTeamTargetFinder keeps for the hero's allies. Each
 * test places enemies, rubble or a dummy, runs at least one frame so that the finder can scan,
 * then reads back counts, random picks or positions. The bool argument selects the list: false for
 * the radius of 10 units, true for the eagle's 20.
 */
#include <gtest/gtest.h>

#include "allies/player_team_target_finder.h"
#include "enemies/brain_fixture.h"
#include "enemies/mini_enemy_brain.h"
#include "framework/layers_mask_handler.h"
#include "platform/camera/camera.h"
#include "platform/scene/node.h"
#include "weapons/target_dummy.h"

namespace gf::test {
namespace {

class AllyTargeting : public ::testing::Test {
protected:
    BrainFixture w;
    PlayerTeamTargetFinder* finder = nullptr;

    void SetUp() override {
        finder = w.f.Spawn("Finder")->AddComponent<PlayerTeamTargetFinder>();
        finder->detectionRadius = 10.0f;
        finder->eagleDetectionRadius = 20.0f;
    }
    MiniEnemyBrain* Enemy(Vec3 pos) {
        // Far from the decision radius' effects: these stories are about the record only.
        w.data.playerDetectionRadius = 0.0f;
        return w.Enemy<MiniEnemyBrain>(pos);
    }
    /// A bare collider on the enemy layer, with nothing to damage.
    Node* Rubble(Vec3 pos) {
        Node* n = w.f.Spawn("Rubble");
        n->layer = w.f.engine().layers().NameToLayer("Enemy");
        n->SetPosition(pos);
        n->AddComponent<SphereCollider>()->radius = 0.2f;
        return n;
    }
};

TEST_F(AllyTargeting, WithNoEnemyNearTheGroupCentreIsTenUnitsAhead) {
    // A yaw of 90 degrees turns forward from +z to +x, so ten units ahead of a hero at the origin
    // is (10, 0, 0).
    w.hero->node()->SetRotation(EulerDegrees(Vec3(0, 90, 0)));
    Rubble(Vec3(2, 0, 0));  // on the layer, but nothing to damage
    w.Frames(1);
    EXPECT_FALSE(finder->EnemiesAreNearby(false));
    EXPECT_FALSE(finder->EnemiesAreNearby(true));
    EXPECT_EQ(finder->GetRandomEnemy(true), nullptr);
    EXPECT_EQ(finder->GetRandomEnemyBrain(false), nullptr);
    const Vec3 c = finder->FastGetEnemiesGroupCenter();
    EXPECT_NEAR(glm::distance(c, Vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(AllyTargeting, TheTwoListsUseTheirOwnRadiiAndListAnEnemyOnce) {
    MiniEnemyBrain* near = Enemy(Vec3(5, 0, 0));
    near->node()->AddComponent<BoxCollider>();  // a second collider of the same enemy
    // 15 units out is beyond the small radius of 10 but within the large one of 20, so only the
    // second count includes it: 3 against 2.
    MiniEnemyBrain* far = Enemy(Vec3(0, 0, 15));
    SpawnDummy(w.f, Vec3(-3, 0, 0), 0.5f, false);
    w.Frames(2);
    EXPECT_EQ(finder->EnemyCount(false), 2u);  // the enemy once, and the dummy
    EXPECT_EQ(finder->EnemyCount(true), 3u);
    EXPECT_TRUE(finder->EnemiesAreNearby(false));
    for (int i = 0; i < 20; ++i) {
        EnemyBrainBase* b = finder->GetRandomEnemyBrain(false);
        EXPECT_TRUE(b == nullptr || b == near);  // the dummy has no brain
        EXPECT_NE(finder->GetRandomEnemy(false), far->node());
    }
}

TEST_F(AllyTargeting, RemovedEnemiesLeaveBothListsOnTheNextFrame) {
    MiniEnemyBrain* dying = Enemy(Vec3(4, 0, 0));
    MiniEnemyBrain* swallowed = Enemy(Vec3(-4, 0, 0));
    w.Frames(2);
    ASSERT_EQ(finder->EnemyCount(true), 2u);
    // One enemy leaves through damage, the other through the black hole. The count of 2 asserted
    // first shows that both were listed, so the zeros below mean removal.
    dying->TakeDamage(100.0f);
    swallowed->SuckIntoBlackHole(Vec3(-4, 0, 3));
    w.Frames(1);
    EXPECT_EQ(finder->EnemyCount(false), 0u);
    EXPECT_EQ(finder->EnemyCount(true), 0u);
    EXPECT_TRUE(finder->noEnemiesClose);
}

TEST_F(AllyTargeting, WhileTrappedOnlyTheHerosFightCounts) {
    MiniEnemyBrain* mine = Enemy(Vec3(4, 0, 0));
    Enemy(Vec3(-4, 0, 0));
    // The hero's flag turns the restriction on and the enemy's flag exempts it; the other enemy,
    // just as near, drops out.
    mine->trappedWithPlayer = true;
    w.hero->trappedInCircleArea = true;
    w.Frames(2);
    EXPECT_EQ(finder->EnemyCount(false), 1u);
    EXPECT_EQ(finder->GetRandomEnemy(false), mine->node());
}

TEST_F(AllyTargeting, SixCollidersTogetherBeatAnyGroupOfFourOrFive) {
    // Listed first: an enemy with four more colliders around it (five within 5 units).
    Enemy(Vec3(-8, 0, 0));
    for (int i = 0; i < 4; ++i) Rubble(Vec3(-8.5f + 0.3f * i, 0, 1));
    // Then one with five more around it: six.
    MiniEnemyBrain* thick = Enemy(Vec3(8, 0, 0));
    // These lie at most about 1.22 units from their enemy, and the two groups stand 16 apart, so
    // neither adds to the other's size. Rubble counts toward a group but not as an enemy, hence
    // the 2 below.
    for (int i = 0; i < 5; ++i) Rubble(Vec3(8.5f - 0.3f * i, 0, -1));
    w.Frames(2);
    ASSERT_EQ(finder->EnemyCount(false), 2u);
    EXPECT_EQ(finder->FastGetEnemiesGroupCenter(), thick->node()->position());
}

TEST_F(AllyTargeting, BoosterPointsLieAheadOfTheCameraAtItsHeight) {
    Node* camNode = w.f.Spawn("Camera");
    camNode->AddComponent<Camera>();
    camNode->SetPosition(Vec3(0, 12, -10));
    camNode->SetRotation(EulerDegrees(Vec3(45, 0, 0)));
    w.Frames(1);
    // The pitch shortens 60 units forward to 60 * cos 45 = 42.43 on the ground plane, so the
    // points spread round z = -10 + 42.43 = 32.43, up to 20 units away.
    const float ahead = 60.0f * std::cos(glm::radians(45.0f));
    for (int i = 0; i < 20; ++i) {
        const Vec3 p = finder->GetRandomPositionForBooster();
        EXPECT_FLOAT_EQ(p.y, 12.0f);
        EXPECT_LE(glm::distance(Vec2(p.x, p.z), Vec2(0, -10 + ahead)), 20.0f + 1e-3f);
    }
}

}  // namespace
}  // namespace gf::test
