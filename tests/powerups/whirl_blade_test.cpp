/*
 * Moves a kinematic trigger sphere with the whirl blade's damage onto an enemy and onto a plain
 * collider. Entering the enemy costs it the damage once per touch, and the other collider must
 * record no hit.
 */
#include <gtest/gtest.h>

#include "enemies/brain_fixture.h"
#include "enemies/mini_enemy_brain.h"
#include "platform/scene/node.h"
#include "powerups/pu_whirl_damage_collider.h"
#include "weapons/target_dummy.h"

namespace gf::test {
namespace {

TEST(WhirlBlade, HurtsEachEnemyColliderItSweepsOntoAndNothingElse) {
    BrainFixture w;
    w.data.playerDetectionRadius = 0.0f;
    MiniEnemyBrain* enemy = w.Enemy<MiniEnemyBrain>(Vec3(3, 0, 0));
    Node* rubble = w.f.Spawn("Rubble");  // a collider with nothing to damage
    rubble->SetPosition(Vec3(-3, 0, 0));
    rubble->AddComponent<SphereCollider>();
    auto* rubbleHits = rubble->AddComponent<TargetDummy>();

    Node* blade = w.f.Spawn("Blade");
    blade->SetPosition(Vec3(0, 0, 5));
    blade->AddComponent<Rigidbody>()->isKinematic = true;
    auto* trigger = blade->AddComponent<SphereCollider>();
    trigger->radius = 0.6f;
    trigger->isTrigger = true;
    auto* damage = blade->AddComponent<PU_Whirl_DamageCollider>();
    damage->currentDamage = 12.0f;
    // Run while the blade is away from both targets, so that the moves below are fresh entries and
    // not overlaps present from the start.
    w.Simulate(0.1f);

    blade->SetPosition(Vec3(3, 0, 0));
    w.Simulate(0.1f);
    // The enemy starts at 30: the first touch leaves 30 - 12 = 18, the second 18 - 12 = 6.
    EXPECT_FLOAT_EQ(enemy->health(), 18.0f);
    w.Simulate(0.2f);  // staying inside is one touch
    EXPECT_FLOAT_EQ(enemy->health(), 18.0f);

    blade->SetPosition(Vec3(-3, 0, 0));
    w.Simulate(0.1f);
    EXPECT_EQ(rubbleHits->hits, 0);
    blade->SetPosition(Vec3(3, 0, 0));  // swept back on: a new touch
    w.Simulate(0.1f);
    EXPECT_FLOAT_EQ(enemy->health(), 6.0f);
}

}  // namespace
}  // namespace gf::test
