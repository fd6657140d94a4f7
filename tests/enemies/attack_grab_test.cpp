// The grab tank's grab: allies caught are hurt, the first other catch ends it (the shield
// absorbs it, a wisp stops it, the hero is stunned unless he is already stunned or casting),
// and a grab that holds nobody lets the tank go at once.
#include <gtest/gtest.h>

#include "attack_arena.h"
#include "platform/random/random.h"

namespace gf {
namespace {

using test::AttackArena;

// Around the grab point of a tank at the origin facing +z.
constexpr Vec3 kGrab{-0.3f, 1, 1.2f};

struct GrabScene {
    GrabScene() {
        a.data.playerDetectionRadius = 0.0f;  // the brain stays put: the grab is dealt here
    }
    /// The tank in its grab attack, as the grab clip's event finds it.
    void Attack() {
        tank = a.MakeTank(Vec3(0.0f), EnemyAttackType::TankGrab);
        a.f.Frames(1);
        tank.brain->ChangeState(EnemyState::Attack);
    }
    uint64_t stuns() const { return a.heroBrain->onStunnedStateChange.RaiseCount(); }

    AttackArena a;
    test::ArenaTank tank{};
};

TEST(EnemyGrab, CatchingOnlyAlliesHurtsThemOnceAndLetsTheTankGoAtOnce) {
    GrabScene s;
    AttackAllyProbe* wolf = s.a.Ally("Wolf", kGrab + Vec3(0.4f, 0, 0));
    AttackAllyProbe* ghost = s.a.Ally("Ghost", kGrab + Vec3(-0.4f, 0, 0));
    s.Attack();
    s.tank.tell->Play();  // shown from the chase

    s.tank.driver->GrabTheEnemy();
    EXPECT_EQ(wolf->hits, std::vector<float>{AttackArena::kDamage});
    EXPECT_EQ(ghost->hits, std::vector<float>{AttackArena::kDamage});
    EXPECT_EQ(s.tank.brain->enemyState, EnemyState::Idle);
    EXPECT_FALSE(s.tank.tell->isPlaying());
    EXPECT_EQ(s.stuns(), 0u);
    ParticleSystem* stunHit = s.a.vfx->stunHitVfx.get();
    EXPECT_TRUE(stunHit->isPlaying());
    EXPECT_LT(glm::distance(stunHit->node()->position(), kGrab), 1e-4f);
}

TEST(EnemyGrab, AGrabThatCatchesNothingLetsGoAtOnce) {
    GrabScene s;
    s.Attack();
    s.tank.driver->GrabTheEnemy();
    EXPECT_EQ(s.tank.brain->enemyState, EnemyState::Idle);
}

TEST(EnemyGrab, AHeroAlreadyStunnedOrCastingIsLeftAloneAndTheClipEndsTheAttack) {
    for (bool casting : {false, true}) {
        SCOPED_TRACE(casting ? "casting" : "stunned");
        GrabScene s;
        s.a.HeroBody(kGrab - Vec3(0, 1, 0));
        s.Attack();
        (casting ? s.a.heroBrain->castingSpecial : s.a.heroBrain->isStunned) = true;

        s.tank.driver->GrabTheEnemy();
        EXPECT_EQ(s.stuns(), 0u);
        EXPECT_EQ(s.a.heroBrain->isStunned, !casting);
        EXPECT_EQ(s.a.heroBrain->currentHealth, AttackArena::kHeroHealth);
        EXPECT_EQ(s.tank.brain->enemyState, EnemyState::Attack) << "the return is the clip's";
    }
}

TEST(EnemyGrab, AFreeHeroIsStunnedFromTheTankAfterTheAlliesBeforeHim) {
    GrabScene s;
    AttackAllyProbe* wolf = s.a.Ally("Wolf", kGrab + Vec3(0.4f, 0, 0));
    s.a.HeroBody(kGrab - Vec3(0, 1, 0));
    s.Attack();

    s.tank.driver->GrabTheEnemy();
    EXPECT_EQ(wolf->hits.size(), 1u);
    EXPECT_TRUE(s.a.heroBrain->isStunned);
    EXPECT_EQ(s.stuns(), 1u);
    EXPECT_EQ(s.tank.brain->enemyState, EnemyState::Attack);
}

TEST(EnemyGrab, TheShieldAbsorbsTheGrabAndAWispEndsIt) {
    {
        GrabScene s;
        PU_DamageReturn_Shield* shield = s.a.Shield(kGrab, 1.0f, /*solid=*/false);
        AttackAllyProbe* wolf = s.a.Ally("Wolf", kGrab + Vec3(0.4f, 0, 0));
        s.a.HeroBody(kGrab - Vec3(0, 1, 0));
        s.Attack();
        s.tank.driver->GrabTheEnemy();
        EXPECT_EQ(shield->currentHits, 1);
        EXPECT_TRUE(wolf->hits.empty());
        EXPECT_EQ(s.stuns(), 0u);
        EXPECT_EQ(s.tank.brain->enemyState, EnemyState::Attack);
    }
    {
        GrabScene s;
        PU_DamageWisp_HealthCollider* wisp = s.a.Wisp(kGrab);
        s.a.HeroBody(kGrab - Vec3(0, 1, 0));
        s.Attack();
        s.tank.driver->GrabTheEnemy();
        EXPECT_EQ(wisp->attacksStopped, 1);
        EXPECT_EQ(s.stuns(), 0u);
        EXPECT_EQ(s.tank.brain->enemyState, EnemyState::Attack);
    }
}

TEST(EnemyGrab, AGrabTankToldToGrabStunsTheHeroAtTheGrabAndLetsGoAtTheClipsEnd) {
    uint64_t high = 1;
    while (!(Random(high).Value() > TankEnemyAnimator::kStunChance)) ++high;
    AttackArena a;
    a.HeroBody();
    a.hero->SetPosition(Vec3(-0.3f, 0, 1.6f));
    test::ArenaTank tank = a.MakeTank(Vec3(0.0f), EnemyAttackType::TankGrab);
    std::vector<EnemyState> states;
    bool tellAtIdle = true;
    tank.brain->OnStateChange.AddListener([&](EnemyState st) {
        states.push_back(st);
        if (st == EnemyState::Idle) tellAtIdle = tank.tell->isPlaying();
    });
    a.f.scene().random().Seed(high);

    a.f.Frames(3);  // notices the hero (the draw), closes in, grabs
    ASSERT_EQ(tank.brain->enemyState, EnemyState::Attack);
    EXPECT_TRUE(tank.tell->isPlaying());
    a.f.Simulate(0.5f);
    EXPECT_FALSE(a.heroBrain->isStunned) << "reaching out";
    a.f.Simulate(0.2f);
    EXPECT_TRUE(a.heroBrain->isStunned);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth)
        << "a grab stuns, it does not hurt";
    EXPECT_EQ(tank.brain->enemyState, EnemyState::Attack);
    a.f.Simulate(0.8f);  // the clip's end lets go; the tank comes at him again
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[2], EnemyState::Idle);
    EXPECT_FALSE(tellAtIdle);
}

}  // namespace
}  // namespace gf
