/*
 * Steps a live hero through frames and checks which nearby colliders land in the target record,
 * and how the hero's brain and animator respond. The fixture starts the hero and takes both the
 * record and the finder from its first model. Tests place dummies, run frames so that detection
 * can happen, and only then read the record.
 */
#include <gtest/gtest.h>

#include "../player/hero_fixture.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider_kinds.h"

namespace gf {
namespace {

struct Finder : ::testing::Test {
    test::HeroFixture hero;
    PlayerTargetData* record = nullptr;
    TargetFinder* finder = nullptr;

    // The layer decides whether a dummy counts as a target, so passing another one gives a decoy
    // with the same collider.
    Node* Dummy(Vec3 at, const char* layer = "Enemy") {
        Node* n = hero.f.Spawn("Dummy");
        n->layer = hero.f.engine().layers().NameToLayer(layer);
        n->SetPosition(at);
        n->AddComponent<SphereCollider>()->radius = 0.4f;
        return n;
    }
    // The hero has to be started and run for a frame before its first model is searched for the
    // two components.
    void SetUp() override {
        hero.Start();
        hero.f.Frames(1);
        record = hero.models[0]->GetComponentInChildren<PlayerTargetData>();
        finder = hero.models[0]->GetComponentInChildren<TargetFinder>();
    }
};

TEST_F(Finder, TheRangedRangeComesFromTheCharacter) {
    EXPECT_TRUE(finder->enabled());
    EXPECT_FALSE(finder->findMelee);
    EXPECT_FLOAT_EQ(finder->currentDetectionRange, hero.data().defaultShootRange);
}

TEST_F(Finder, NearestAndSecondNearestWithinRangeOnTheEnemyLayerOnly) {
    hero.f.Frames(1);
    EXPECT_FALSE(record->FirstClosestEnemy);
    EXPECT_FALSE(hero.brain->enemyDetected);
    Node* far = Dummy(Vec3(0, 0, 6));
    Dummy(Vec3(0, 0, 30));                // out of range
    Dummy(Vec3(1, 0, 0), "Env/Blocker");  // not an enemy
    hero.f.Frames(1);
    EXPECT_EQ(record->FirstClosestEnemy.get(), far);
    EXPECT_FALSE(record->SecondClosestEnemy);
    EXPECT_TRUE(hero.brain->enemyDetected);
    // At 3 units this one beats the dummy at 6, which must move to the second slot rather than
    // drop out.
    Node* near = Dummy(Vec3(-3, 0, 0));
    hero.f.Frames(1);
    EXPECT_EQ(record->FirstClosestEnemy.get(), near);
    EXPECT_EQ(record->SecondClosestEnemy.get(), far);
    near->Destroy();
    far->Destroy();
    hero.f.Frames(2);
    EXPECT_FALSE(record->FirstClosestEnemy);
    EXPECT_FALSE(record->SecondClosestEnemy);
    EXPECT_FALSE(hero.brain->enemyDetected);
}

TEST_F(Finder, AtEqualDistanceTheOneTheQueryReturnsFirstWins) {
    Node* a = Dummy(Vec3(4, 0, 0));
    Node* b = Dummy(Vec3(-4, 0, 0));
    hero.f.Frames(1);
    EXPECT_EQ(record->FirstClosestEnemy.get(), a);
    EXPECT_EQ(record->SecondClosestEnemy.get(), b);
}

TEST_F(Finder, HoldingAnObjectFreezesTheRecord) {
    Node* a = Dummy(Vec3(4, 0, 0));
    hero.f.Frames(1);
    finder->ChangeDetectionParameters(WeaponType::Interactable);
    a->SetPosition(Vec3(40, 0, 0));  // out of range
    // At 3 units this would take the first slot if detection were still running, so the old target
    // staying there proves the freeze.
    Dummy(Vec3(0, 0, 3));
    hero.f.Frames(2);
    EXPECT_FALSE(finder->enabled());
    EXPECT_EQ(record->FirstClosestEnemy.get(), a);
    EXPECT_TRUE(hero.brain->enemyDetected);  // the hero keeps facing the frozen target
    // Going back to a ranged weapon resumes detection, and the target now 40 units away has to
    // give up its slot.
    finder->ChangeDetectionParameters(WeaponType::DoubleRanged);
    hero.f.Frames(2);
    EXPECT_NE(record->FirstClosestEnemy.get(), a);
}

TEST_F(Finder, InMaceModeAnythingInReachSwings) {
    hero.data().ChangeWeaponType(WeaponType::Melee);
    finder->ChangeDetectionParameters(WeaponType::Melee);
    EXPECT_FLOAT_EQ(finder->currentDetectionRange, hero.data().defaultMeleeRange);
    auto* animator = hero.models[0]->GetComponent<Animator>();
    // A frame with nothing in reach shows that the later swing comes from the dummies and not from
    // the mode change.
    hero.f.Frames(1);
    EXPECT_FALSE(animator->GetBool("Hit"));
    Dummy(Vec3(0, 0, 1));
    Node* last = Dummy(Vec3(0, 0, 1.5f));
    hero.f.Frames(1);
    EXPECT_EQ(record->FirstClosestEnemy.get(), last);  // the last slot wins, not the nearest
    EXPECT_TRUE(animator->GetBool("Hit"));
}

}  // namespace
}  // namespace gf
