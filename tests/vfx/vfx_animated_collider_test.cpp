// The growing damage sphere of the slam and hand-of-god impacts: what it hits, which way it
// pushes, and a new growth that must not be cut short by the one before it.
#include <gtest/gtest.h>

#include "vfx_fixture.h"

namespace gf {
namespace {

using test::VfxFixture;

struct Sphere {
    VfxFixture w;
    VfxAnimatedCollider* col = nullptr;
    SphereCollider* shape = nullptr;

    explicit Sphere(Vec3 at = Vec3(0.0f)) {
        Node* n = w.f.Spawn("Impact");
        n->SetPosition(at);
        shape = n->AddComponent<SphereCollider>();
        shape->isTrigger = true;
        col = n->AddComponent<VfxAnimatedCollider>();
        w.StartRound();
    }
};

TEST(VfxAnimatedCollider, GrowsFromNothingToItsSizeThenSwitchesOff) {
    Sphere s;
    EXPECT_FALSE(s.shape->enabled()) << "off until activated";
    s.w.f.Frames(1);
    s.col->Activate(3.0f, 0.5f, 10.0f, false);
    EXPECT_TRUE(s.shape->enabled());
    EXPECT_FLOAT_EQ(s.shape->radius, 0.0f);
    s.w.f.Simulate(0.25f);
    EXPECT_NEAR(s.shape->radius, 1.5f, 0.11f);
    s.w.f.Simulate(0.24f);
    EXPECT_NEAR(s.shape->radius, 3.0f, 0.11f);
    s.w.f.Simulate(0.05f);
    EXPECT_FALSE(s.shape->enabled());
    EXPECT_FALSE(s.col->growing());
}

TEST(VfxAnimatedCollider, DamagesEachEnemyColliderItSweepsOverOnce) {
    Sphere s;
    MiniEnemyBrain* near = s.w.Enemy(Vec3(1, 0, 0));
    MiniEnemyBrain* twoParts = s.w.Enemy(Vec3(0, 0, -1.5f), 2);
    MiniEnemyBrain* far = s.w.Enemy(Vec3(6, 0, 0));
    TargetDummy* dummy = s.w.Dummy(Vec3(-1, 0, 0));
    Node* crate = s.w.f.Spawn("Crate");  // not an enemy: ignored
    crate->SetPosition(Vec3(0, 0, 1));
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    crate->AddComponent<BoxCollider>();
    s.w.f.Frames(2);
    s.col->Activate(2.5f, 0.2f, 10.0f, false);
    s.w.f.Simulate(0.25f);
    EXPECT_FLOAT_EQ(near->health(), 90.0f);
    EXPECT_FLOAT_EQ(twoParts->health(), 80.0f) << "each collider counts on its own";
    EXPECT_FLOAT_EQ(far->health(), 100.0f);
    EXPECT_EQ(dummy->hits, 1);
    EXPECT_EQ(near->enemyState, EnemyState::Idle) << "a damaging sphere pushes nobody";
    // Each hit shows the power-up hit on the collider it entered.
    ParticleSystem* hit = s.w.vfx->globalPowerUpHitVfx.get();
    EXPECT_TRUE(hit->isPlaying());
}

TEST(VfxAnimatedCollider, APushingSpherePushesStraightAwayFromTheHero) {
    Sphere s(Vec3(5, 0, 0));
    s.w.hero->node()->SetPosition(Vec3(0, 0, 0));
    MiniEnemyBrain* enemy = s.w.Enemy(Vec3(5, 0, 1.5f));
    TargetDummy* dummy = s.w.Dummy(Vec3(5, 0, -1.5f));
    s.w.f.Frames(2);
    s.col->Activate(2.0f, 0.2f, 30.0f, true);
    s.w.f.Simulate(0.15f);
    ASSERT_EQ(enemy->enemyState, EnemyState::Pushed);
    // From the hero, not from the impact's centre (which would be straight along +z).
    const Vec3 expected = glm::normalize(Vec3(5, 0, 1.5f));
    EXPECT_NEAR(enemy->lastPushDirection.x, expected.x, 1e-4f);
    EXPECT_NEAR(enemy->lastPushDirection.z, expected.z, 1e-4f);
    EXPECT_NEAR(enemy->lastPushDirection.y, 0.0f, 1e-4f);
    s.w.f.Simulate(0.2f);
    EXPECT_FLOAT_EQ(enemy->health(), 70.0f) << "the push deals the damage";
    EXPECT_FLOAT_EQ(dummy->damageTaken, 30.0f) << "a target with no brain takes it directly";
}

TEST(VfxAnimatedCollider, ANewGrowthStopsTheEarlierOne) {
    Sphere s;
    s.w.f.Frames(1);
    s.col->Activate(2.0f, 0.5f, 1.0f, false);
    s.w.f.Simulate(0.3f);
    s.col->Activate(2.0f, 0.5f, 1.0f, false);
    EXPECT_FLOAT_EQ(s.shape->radius, 0.0f);
    // Past the end of the first growth: the new one is still on and still growing.
    s.w.f.Simulate(0.3f);
    EXPECT_TRUE(s.shape->enabled());
    EXPECT_NEAR(s.shape->radius, 1.2f, 0.1f);
    s.w.f.Simulate(0.25f);
    EXPECT_FALSE(s.shape->enabled());
}

}  // namespace
}  // namespace gf
