// The animation drivers against the real brains: what each state does to the Animator and to
// the brain's special-animation flag, the frozen pose of a pushed or dying enemy, and the grab
// tank's draw of its next attack. The hero stands far off, so the brains decide nothing on
// their own and the states are the ones asked for here.
#include <gtest/gtest.h>

#include <functional>

#include "attack_arena.h"
#include "platform/random/random.h"

namespace gf {
namespace {

constexpr Vec3 kFar{0, 0, 60};

// One enemy of a kind, seen through what the tests need: its brain, its Animator and the
// pivot whose pose shows whether the clip moves.
struct Kind {
    const char* name;
    std::function<void(test::AttackArena&, EnemyBrainBase*&, Animator*&, Node*&)> make;
};

const Kind kKinds[] = {
    {"mini",
     [](test::AttackArena& a, EnemyBrainBase*& b, Animator*& anim, Node*& pivot) {
         test::ArenaMini m = a.MakeMini(kFar);
         b = m.brain, anim = m.anim, pivot = m.root->FindRelative("Body/ArmR");
     }},
    {"tank",
     [](test::AttackArena& a, EnemyBrainBase*& b, Animator*& anim, Node*& pivot) {
         test::ArenaTank t = a.MakeTank(kFar, EnemyAttackType::TankSimple);
         b = t.brain, anim = t.anim, pivot = t.root->FindRelative("Body/ArmR");
     }},
    {"flying",
     [](test::AttackArena& a, EnemyBrainBase*& b, Animator*& anim, Node*& pivot) {
         test::ArenaFlyer fl = a.MakeFlyer(kFar, EnemyAttackType::SingleFlying);
         b = fl.brain, anim = fl.anim, pivot = fl.root->FindRelative("Model/Body/WingL");
     }},
};

float Angle(Quat a, Quat b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST(EnemyAnimDriver, APushedEnemyHoldsItsPoseAndResumesOnTheNextState) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        test::AttackArena a;
        EnemyBrainBase* brain;
        Animator* anim;
        Node* pivot;
        k.make(a, brain, anim, pivot);
        a.f.Frames(1);
        brain->ChangeState(EnemyState::Move);
        a.f.Simulate(0.3f);

        brain->ChangeState(EnemyState::Pushed);
        EXPECT_EQ(anim->speed, 0.0f);
        EXPECT_TRUE(brain->performingSpecialAnim);
        a.f.Frames(1);
        const Quat held = pivot->localRotation();
        const float heldTime = anim->currentState().normalizedTime;
        a.f.Simulate(0.4f);
        EXPECT_LT(Angle(pivot->localRotation(), held), 0.01f);
        EXPECT_EQ(anim->currentState().normalizedTime, heldTime);

        brain->ChangeState(EnemyState::Move);  // the knock-back has landed
        EXPECT_EQ(anim->speed, 1.0f);
        EXPECT_FALSE(brain->performingSpecialAnim);
        a.f.Simulate(0.1f);
        EXPECT_GT(Angle(pivot->localRotation(), held), 1.0f) << "the run plays on";
    }
}

TEST(EnemyAnimDriver, AKnockedBackMiniHoldsItsPoseInTheAirAndRunsOnWhenItLands) {
    test::AttackArena a;
    a.WalkableGround();
    a.data.agentMoveSpeed = 3.0f;
    a.hero->SetPosition(Vec3(0, 0, 10));  // seen, and out of reach for the whole story
    test::ArenaMini mini = a.MakeMini(Vec3(0.0f), Vec3(0, 0, 1), /*walking=*/true);
    Node* arm = mini.root->FindRelative("Body/ArmR");
    a.f.Simulate(0.3f);
    ASSERT_EQ(mini.brain->enemyState, EnemyState::Move);

    mini.brain->GetPushedAway(Vec3(1, 0, 0), 0.0f);
    a.f.Frames(1);
    const Quat held = arm->localRotation();
    a.f.Simulate(0.3f);
    EXPECT_EQ(mini.brain->enemyState, EnemyState::Pushed) << "still in the air";
    EXPECT_LT(Angle(arm->localRotation(), held), 0.01f);
    a.f.Simulate(0.4f);  // the arc lasts half a second
    EXPECT_EQ(mini.brain->enemyState, EnemyState::Move);
    EXPECT_EQ(mini.anim->speed, 1.0f);
    EXPECT_FALSE(mini.brain->performingSpecialAnim);
    EXPECT_EQ(mini.anim->currentStateName(), "RunFWD");
    EXPECT_GT(Angle(arm->localRotation(), held), 1.0f);
}

TEST(EnemyAnimDriver, ADyingEnemyFreezesWhereTheBlowCaughtItAndNeverPlaysDie) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        test::AttackArena a;
        EnemyBrainBase* brain;
        Animator* anim;
        Node* pivot;
        k.make(a, brain, anim, pivot);
        a.f.Frames(1);
        brain->ChangeState(EnemyState::Move);
        a.f.Simulate(0.3f);
        const std::string before = anim->currentStateName();

        brain->TakeDamage(1000.0f);
        ASSERT_EQ(brain->enemyState, EnemyState::Dead);
        EXPECT_EQ(anim->speed, 0.0f);
        EXPECT_TRUE(brain->performingSpecialAnim);
        a.f.Frames(1);
        const Quat held = pivot->localRotation();
        a.f.Simulate(1.0f);
        EXPECT_EQ(anim->currentStateName(), before);
        EXPECT_NE(anim->currentStateName(), "Die");
        EXPECT_LT(Angle(pivot->localRotation(), held), 0.01f);
    }
}

TEST(EnemyAnimDriver, EachStateReachesTheControllerOfItsKind) {
    test::AttackArena a;
    test::ArenaMini mini = a.MakeMini(kFar);
    test::ArenaTank tank = a.MakeTank(kFar + Vec3(5, 0, 0), EnemyAttackType::TankSimple);
    test::ArenaFlyer flyer = a.MakeFlyer(kFar + Vec3(-5, 0, 0), EnemyAttackType::TripleFlying);
    a.f.Frames(1);

    struct Step {
        EnemyState state;
        const char* mini;  // state the mini plays
        bool tankRuns;     // the tank's "Fly"
        bool flyerFlies;   // the flyer's "Fly"
    };
    const Step steps[] = {
        {EnemyState::Move, "RunFWD", true, true},
        // The tank's idle leaves the run bool alone: its attacks clear it.
        {EnemyState::Idle, "IdleNormal", true, false},
        {EnemyState::Move, "RunFWD", true, true},
        {EnemyState::Attack, "Attack01", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.state));
        for (EnemyBrainBase* b :
             {static_cast<EnemyBrainBase*>(mini.brain), static_cast<EnemyBrainBase*>(tank.brain),
              static_cast<EnemyBrainBase*>(flyer.brain)}) {
            b->performingSpecialAnim = true;
            b->ChangeState(s.state);
            EXPECT_FALSE(b->performingSpecialAnim);
        }
        EXPECT_EQ(mini.anim->currentStateName(), s.mini);
        EXPECT_EQ(tank.anim->GetBool("Fly"), s.tankRuns);
        EXPECT_EQ(flyer.anim->GetBool("Fly"), s.flyerFlies);
    }
    a.f.Simulate(0.2f);
    EXPECT_EQ(tank.anim->currentStateName(), "Shockwave Attack");
    EXPECT_EQ(flyer.anim->currentStateName(), "Bite Attack");

    // The triple volley shares the bite.
    flyer.brain->ChangeState(EnemyState::Move);
    a.f.Simulate(0.3f);
    flyer.brain->ChangeState(EnemyState::TripeAttack);
    a.f.Simulate(0.2f);
    EXPECT_EQ(flyer.anim->currentStateName(), "Bite Attack");

    // A dodge leaves the flag to the side-step; a black hole takes the enemy out of play.
    for (bool flag : {true, false}) {
        mini.brain->ChangeState(EnemyState::Move);
        mini.brain->performingSpecialAnim = flag;
        mini.brain->ChangeState(EnemyState::Dodge);
        EXPECT_EQ(mini.brain->performingSpecialAnim, flag);
    }
    mini.brain->ChangeState(EnemyState::Special);
    EXPECT_TRUE(mini.brain->performingSpecialAnim);
    EXPECT_EQ(mini.anim->currentStateName(), "IdleNormal");
}

// Seeds whose first draw lands above and at or below the stun chance.
void FindSeeds(uint64_t& high, uint64_t& low) {
    high = low = 0;
    for (uint64_t s = 1; !high || !low; ++s) {
        Random r(s);
        (r.Value() > TankEnemyAnimator::kStunChance ? high : low) = s;
    }
}

TEST(EnemyAnimDriver, TheGrabFollowsTheLastDrawAndTheTellPlaysOnUntilTheAttackEnds) {
    uint64_t high, low;
    FindSeeds(high, low);
    test::AttackArena a;
    test::ArenaTank tank = a.MakeTank(kFar, EnemyAttackType::TankGrab);
    a.f.Frames(1);
    Random& random = a.f.scene().random();

    random.Seed(high);
    tank.brain->ChangeState(EnemyState::Move);
    EXPECT_TRUE(tank.driver->nextAttackIsStun);
    EXPECT_TRUE(tank.tell->isPlaying());

    random.Seed(low);  // a later, low draw: no grab, but the tell already showing stays
    tank.brain->ChangeState(EnemyState::Move);
    EXPECT_FALSE(tank.driver->nextAttackIsStun);
    EXPECT_TRUE(tank.tell->isPlaying());

    tank.brain->ChangeState(EnemyState::Attack);
    a.f.Simulate(0.2f);
    EXPECT_EQ(tank.anim->currentStateName(), "Shockwave Attack");
    EXPECT_TRUE(tank.tell->isPlaying());
    a.f.Simulate(1.1f);  // the clip's end
    EXPECT_EQ(tank.brain->enemyState, EnemyState::Idle);
    EXPECT_FALSE(tank.tell->isPlaying());

    random.Seed(low);
    tank.brain->ChangeState(EnemyState::Move);
    EXPECT_FALSE(tank.tell->isPlaying()) << "no tell before a shockwave";
    random.Seed(high);
    tank.brain->ChangeState(EnemyState::Move);
    tank.brain->ChangeState(EnemyState::Attack);
    EXPECT_FALSE(tank.driver->nextAttackIsStun) << "cleared when the grab is fired";
    a.f.Simulate(0.2f);
    EXPECT_EQ(tank.anim->currentStateName(), "Left Punch Attack");
}

TEST(EnemyAnimDriver, APlainTankNeitherDrawsNorShowsTheTell) {
    uint64_t high, low;
    FindSeeds(high, low);
    test::AttackArena a;
    test::ArenaTank tank = a.MakeTank(kFar, EnemyAttackType::TankSimple);
    a.f.Frames(1);
    a.f.scene().random().Seed(high);
    tank.brain->ChangeState(EnemyState::Move);
    EXPECT_FALSE(tank.tell->isPlaying());
    EXPECT_EQ(a.f.scene().random().Value(), Random(high).Value()) << "the draw is still unspent";
    tank.brain->ChangeState(EnemyState::Attack);
    a.f.Simulate(0.2f);
    EXPECT_EQ(tank.anim->currentStateName(), "Shockwave Attack");
}

}  // namespace
}  // namespace gf
