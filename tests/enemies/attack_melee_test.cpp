// The melee blow of the mini and the tank: what one blow reaches on the hero's side, in which
// order of precedence, and how often each target is hurt; then whole attacks through the real
// brains and clips.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "attack_arena.h"

namespace gf {
namespace {

using test::AttackArena;

// The blow's sphere: radius 1 around the damage point, 1 up and 1 ahead of an enemy at the
// origin facing +z.
constexpr Vec3 kBlow{0, 1, 1};

// What one blow leaves behind, read back field by field after the call. The zero defaults mean
// that a target a row does not place has to show no effect.
struct Reached {
    float heroLoss = 0.0f;
    std::vector<float> allies;  // damage taken, in the order they were placed
    int shieldHits = 0;
    int wispStops = 0;
};

// One row of the table. The lambda receives its pointers by reference so that it can hand back
// what it placed; a shield or wisp it leaves null is read as zero hits or stops.
struct BlowCase {
    const char* name;
    // Places the targets in the order the physics world will list them.
    std::function<void(AttackArena&, std::vector<AttackAllyProbe*>&, PU_DamageReturn_Shield*&,
                       PU_DamageWisp_HealthCollider*&)>
        place;
    // Needs one entry in allies for each ally the lambda pushes, in the same order, because the
    // two lists are compared by index.
    Reached expected;
};

const BlowCase kBlowCases[] = {
    {"the shield absorbs the blow before the ally it also overlaps",
     [](AttackArena& a, auto& allies, auto& shield, auto&) {
         // The shield shares the blow's centre and the wolf stands half a unit beside it, so the
         // sphere of radius 1 reaches both and just the shield may count it.
         shield = a.Shield(kBlow, 1.0f, /*solid=*/false);
         allies.push_back(a.Ally("Wolf", kBlow + Vec3(0.5f, 0, 0)));
     },
     {0.0f, {0.0f}, 1, 0}},
    {"the shield listed after an ally still absorbs the whole blow",
     [](AttackArena& a, auto& allies, auto& shield, auto&) {
         // The same two targets in the opposite order with the same expected result, so the
         // shield's precedence cannot depend on where it is listed.
         allies.push_back(a.Ally("Wolf", kBlow + Vec3(0.5f, 0, 0)));
         shield = a.Shield(kBlow, 1.0f, /*solid=*/false);
     },
     {0.0f, {0.0f}, 1, 0}},
    {"two of the hero's colliders in the sphere are one blow on him",
     [](AttackArena& a, auto&, auto&, auto&) {
         // Body and trigger get the same position and both overlap the sphere, yet the expected
         // loss is one kDamage, not two.
         a.HeroBody(Vec3(0, 0, 1.5f));
         a.HeroTrigger(Vec3(0, 0, 1.5f));
     },
     {AttackArena::kDamage, {}, 0, 0}},
    {"an ally with two colliders in the sphere is hurt once",
     [](AttackArena& a, auto& allies, auto&, auto&) {
         AttackAllyProbe* wolf = a.Ally("Wolf", kBlow + Vec3(0.3f, 0, 0));
         allies.push_back(wolf);
         // The second collider sits on the wolf's own node. With the wolf at kBlow + (0.3, 0, 0)
         // its centre is about 0.52 from the blow's centre, well inside the radius of 1, so both
         // colliders are found but must resolve to one target.
         auto* head = wolf->node()->AddComponent<SphereCollider>();
         head->center = Vec3(0, 0.3f, 0.3f);
         head->radius = 0.2f;
     },
     {0.0f, {AttackArena::kDamage}, 0, 0}},
    {"an ally and the hero are each hurt once",
     [](AttackArena& a, auto& allies, auto&, auto&) {
         allies.push_back(a.Ally("Ghost", kBlow + Vec3(-0.5f, 0, 0)));
         a.HeroBody(Vec3(0, 0, 1.5f));
     },
     {AttackArena::kDamage, {AttackArena::kDamage}, 0, 0}},
    {"a wisp listed first stops the blow before the hero",
     [](AttackArena& a, auto&, auto&, auto& wisp) {
         // Unlike the shield, the wisp depends on the listing order: placed first, it ends the
         // blow and the hero loses nothing.
         wisp = a.Wisp(kBlow);
         a.HeroBody(Vec3(0, 0, 1.5f));
     },
     {0.0f, {}, 0, 1}},
    {"a wisp listed after the hero stops the blow after him",
     [](AttackArena& a, auto&, auto&, auto& wisp) {
         // With the hero placed first he loses kDamage, and the wisp still counts one stop.
         // Swapping these two lines would turn this row into the one above.
         a.HeroBody(Vec3(0, 0, 1.5f));
         wisp = a.Wisp(kBlow);
     },
     {AttackArena::kDamage, {}, 0, 1}},
    {"a third collider in the sphere is never seen",
     [](AttackArena& a, auto& allies, auto&, auto&) {
         // The two allies take up both places the blow looks at, so the hero loses nothing even at
         // the spot where other rows hurt him. An extra target put early in a row can push a later
         // one out in the same way.
         allies.push_back(a.Ally("Wolf", kBlow + Vec3(0.5f, 0, 0)));
         allies.push_back(a.Ally("Ghost", kBlow + Vec3(-0.5f, 0, 0)));
         a.HeroBody(Vec3(0, 0, 1.5f));
     },
     {0.0f, {AttackArena::kDamage, AttackArena::kDamage}, 0, 0}},
};

// Calls the blow directly on the driver, without a clip or an attack state, so the table tests
// reach and precedence apart from timing. Each row runs for both enemy kinds, which must agree on
// the outcome.
TEST(EnemyMeleeBlow, ReachesTheHerosSideInOrderOfPrecedenceAndHurtsEachTargetOnce) {
    for (const BlowCase& c : kBlowCases) {
        for (bool tank : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tank ? " (tank)" : " (mini)"));
            AttackArena a;
            a.data.playerDetectionRadius = 0.0f;  // the brains stay idle: the blow is dealt here
            std::vector<AttackAllyProbe*> allies;
            PU_DamageReturn_Shield* shield = nullptr;
            PU_DamageWisp_HealthCollider* wisp = nullptr;
            c.place(a, allies, shield, wisp);
            // Just one of the two gets filled, so the branch that deals the blow has to test the
            // same flag as the branch that builds the enemy.
            test::ArenaMini mini{};
            test::ArenaTank tankEnemy{};
            if (tank)
                tankEnemy = a.MakeTank(Vec3(0.0f), EnemyAttackType::TankSimple);
            else
                mini = a.MakeMini(Vec3(0.0f));
            a.f.Frames(1);

            if (tank)
                tankEnemy.driver->MeleeHitToTheEnemy();
            else
                mini.driver->MeleeHitToTheEnemy();

            EXPECT_EQ(AttackArena::kHeroHealth - a.heroBrain->currentHealth, c.expected.heroLoss);
            // Stops the test on a mismatch, since the loop below would otherwise read past the end
            // of the expected list.
            ASSERT_EQ(allies.size(), c.expected.allies.size());
            for (size_t i = 0; i < allies.size(); ++i)
                EXPECT_EQ(allies[i]->Taken(), c.expected.allies[i]) << "ally " << i;
            EXPECT_EQ(shield ? shield->currentHits : 0, c.expected.shieldHits);
            EXPECT_EQ(wisp ? wisp->attacksStopped : 0, c.expected.wispStops);
        }
    }
}

// Runs a whole attack with the hero 1.5 units ahead, leaving the timing to the brain and the clip
// instead of calling the blow by hand.
TEST(EnemyMeleeBlow, AMiniStrikesAtTheBlowOfItsClipAndStandsBackAtItsEnd) {
    AttackArena a;
    a.HeroBody();
    a.hero->SetPosition(Vec3(0, 0, 1.5f));
    test::ArenaMini mini = a.MakeMini(Vec3(0.0f));
    std::vector<EnemyState> states;
    // Listens before the first frame, so the opening Move is recorded too.
    mini.brain->OnStateChange.AddListener([&](EnemyState s) { states.push_back(s); });

    a.f.Frames(3);  // notices the hero, closes in, attacks
    ASSERT_EQ(mini.brain->enemyState, EnemyState::Attack);
    EXPECT_EQ(mini.anim->currentStateName(), "Attack01");
    // Together with the next run this brackets the blow: nothing has landed after 0.3 s, and one
    // kDamage is gone after 0.45 s.
    a.f.Simulate(0.3f);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth) << "still winding up";
    a.f.Simulate(0.15f);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth - AttackArena::kDamage);
    EXPECT_EQ(mini.brain->enemyState, EnemyState::Attack);

    a.f.Simulate(0.4f);  // past the clip's end: back to Idle, and at him again
    const std::vector<EnemyState> expected{EnemyState::Move, EnemyState::Attack, EnemyState::Idle,
                                           EnemyState::Move, EnemyState::Attack};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth - AttackArena::kDamage);
}

// The wolf is about 0.67 from the centre of a bubble of radius 1.2, so it stands inside the shield
// along with the hero, and one absorbed slam has to spare them both.
TEST(EnemyMeleeBlow, ATanksShockwaveOnTheShieldHurtsNeitherTheHeroNorTheAllyBesideHim) {
    AttackArena a;
    a.HeroBody();
    a.hero->SetPosition(Vec3(0, 0, 1.5f));
    PU_DamageReturn_Shield* shield = a.Shield(Vec3(0, 1, 1.5f), 1.2f, /*solid=*/false);
    AttackAllyProbe* wolf = a.Ally("Wolf", Vec3(0.6f, 1, 1.2f));
    test::ArenaTank tank = a.MakeTank(Vec3(0.0f), EnemyAttackType::TankSimple);

    a.f.Frames(3);
    ASSERT_EQ(tank.brain->enemyState, EnemyState::Attack);
    a.f.Simulate(1.0f);  // the slam lands at 0.62 s, after the fade in
    EXPECT_EQ(shield->currentHits, 1);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth);
    EXPECT_TRUE(wolf->hits.empty());
}

}  // namespace
}  // namespace gf
