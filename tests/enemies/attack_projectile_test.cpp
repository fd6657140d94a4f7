// The flying enemies' shots: what the shot event emits in each state, where a projectile's hit
// lands (shield, hero, ally, ground) with the shooter's effect, a stray emitter with nobody
// behind it, and a whole shot from the real brain's decision to the hero's health.
#include <gtest/gtest.h>

#include <vector>

#include "attack_arena.h"

namespace gf {
namespace {

using test::AttackArena;

// Six units along +z from the flyers at the origin, which leaves room at z = 3 for something to
// stand in the way of a shot.
constexpr Vec3 kHeroAt{0, 0, 6};

// Adds up the particles still in flight over a list of emitters, so that the single emitter and
// the volley can be checked with the same call.
size_t Live(const std::vector<ParticleSystem*>& emitters) {
    size_t n = 0;
    for (const ParticleSystem* ps : emitters) n += ps->particleCount();
    return n;
}

// Forces each state and calls the shot event by hand. The triple flyer serves for all rows,
// because both its single emitter and its volley are read on the same enemy.
TEST(FlyingShot, OneParticleForASingleShotOnePerEmitterForAVolleyNoneOtherwise) {
    struct Case {
        EnemyState state;
        size_t single;
        // Counted on each volley emitter, not as the volley's total.
        size_t perVolleyEmitter;
    };
    const Case cases[] = {
        {EnemyState::Attack, 1, 0}, {EnemyState::TripeAttack, 0, 1}, {EnemyState::Move, 0, 0},
        {EnemyState::Idle, 0, 0},   {EnemyState::Pushed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        AttackArena a;
        // With no detection radius the brain does not pick a state of its own, so the one forced
        // below still holds when the event is called.
        a.data.playerDetectionRadius = 0.0f;
        a.hero->SetPosition(kHeroAt);
        test::ArenaFlyer fl = a.MakeFlyer(Vec3(0.0f), EnemyAttackType::TripleFlying, Vec3(1, 0, 0));
        a.f.Frames(1);
        // No frame passes between this and the counts, so the particles found are those the event
        // has just emitted, before one could move, hit or expire.
        fl.brain->ChangeState(c.state);

        fl.events->RangeHitToTheEnemy();
        EXPECT_EQ(fl.single->particleCount(), c.single);
        for (ParticleSystem* ps : fl.volley) EXPECT_EQ(ps->particleCount(), c.perVolleyEmitter);
        // Whatever it fires, the fire point has turned to the hero's chest.
        Node* point = fl.events->firePoint.get();
        ASSERT_NE(point, nullptr);
        // The target is one unit above the hero's feet. A dot product above 0.9999 allows the
        // heading to be off by less than one degree.
        const Vec3 aim = glm::normalize(kHeroAt + Vec3(0, 1, 0) - point->position());
        EXPECT_GT(glm::dot(point->forward(), aim), 0.9999f);
    }
}

// Covers the case where the direction to the aim has no length and so gives no heading to turn to.
// The shot must still leave, along the old heading.
TEST(FlyingShot, AFirePointRightOnTheAimKeepsItsHeading) {
    AttackArena a;
    a.data.playerDetectionRadius = 0.0f;
    test::ArenaFlyer fl = a.MakeFlyer(Vec3(0.0f), EnemyAttackType::SingleFlying);
    a.f.Frames(1);
    Node* point = fl.events->firePoint.get();
    // Puts the hero kAimHeight below the fire point, so that his position plus the aim height
    // lands exactly on the fire point.
    a.hero->SetPosition(point->position() - Vec3(0, AnimatorEvent::kAimHeight, 0));
    const Quat before = point->rotation();
    fl.brain->ChangeState(EnemyState::Attack);
    fl.events->RangeHitToTheEnemy();
    EXPECT_EQ(point->rotation(), before);
    EXPECT_EQ(fl.single->particleCount(), 1u);
}

// Which targets stand in the arena and what one attack does to them. A target that is not placed
// is read as zero, so its expected value must be zero as well.
struct HitCase {
    const char* name;
    EnemyAttackType type;
    bool heroBody, ally, shield;
    float heroLoss, allyTaken;
    int shieldHits;
};

// Lets the brain's state and the clip fire the shot, then follows it to whatever it meets first.
// The hero's body stays behind the ally or shield in those rows, so his full health shows that the
// shot was stopped.
TEST(EnemyProjectileHit, LandsOnTheShieldTheHeroOrAnAllyAndShowsTheShootersEffect) {
    const float d = AttackArena::kDamage;
    const HitCase cases[] = {
        {"the hero", EnemyAttackType::SingleFlying, true, false, false, d, 0, 0},
        {"the hero, a volley of three", EnemyAttackType::TripleFlying, true, false, false, 3 * d, 0,
         0},
        {"an ally in the way", EnemyAttackType::SingleFlying, true, true, false, 0, d, 0},
        {"the shield in the way", EnemyAttackType::SingleFlying, true, false, true, 0, 0, 1},
        {"the ground past a hero with no body", EnemyAttackType::SingleFlying, false, false, false,
         0, 0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AttackArena a;
        a.data.playerDetectionRadius = 0.0f;
        a.hero->SetPosition(kHeroAt);
        if (c.heroBody) a.HeroBody();
        // Halfway to the hero and 1.2 up, in the path from the fire point to his chest.
        AttackAllyProbe* ally = c.ally ? a.Ally("Wolf", Vec3(0, 1.2f, 3)) : nullptr;
        PU_DamageReturn_Shield* shield =
            c.shield ? a.Shield(Vec3(0, 1.2f, 3), 0.8f, true) : nullptr;
        // Gives the last row something to hit: with no body on the hero, the shot flies on past
        // him into the ground.
        a.Ground();
        test::ArenaFlyer fl = a.MakeFlyer(Vec3(0.0f), c.type);
        a.f.Frames(1);
        const bool triple = c.type == EnemyAttackType::TripleFlying;
        // The state has to match the attack type, since a triple flyer put in Attack would fire
        // its single emitter.
        fl.brain->ChangeState(triple ? EnemyState::TripeAttack : EnemyState::Attack);
        a.f.Simulate(1.5f);  // the bite's shot, and back to the chase

        // In the volley row the three shots each deal their full damage, so the loss is three
        // times kDamage.
        EXPECT_EQ(AttackArena::kHeroHealth - a.heroBrain->currentHealth, c.heroLoss);
        EXPECT_EQ(ally ? ally->Taken() : 0.0f, c.allyTaken);
        EXPECT_EQ(shield ? shield->currentHits : 0, c.shieldHits);
        ParticleSystem* shown =
            (triple ? a.vfx->tripleEnemySingleHitVfx : a.vfx->singleFlyingEnemyHitVfx).get();
        ParticleSystem* other =
            (triple ? a.vfx->singleFlyingEnemyHitVfx : a.vfx->tripleEnemySingleHitVfx).get();
        EXPECT_TRUE(shown->isPlaying());
        EXPECT_FALSE(other->isPlaying());
        EXPECT_EQ(Live({fl.single}) + Live(fl.volley), 0u) << "every shot ended on its hit";
        if (!c.heroBody) {
            // The projectile component sits on the emitter's node, and its Offset is the height
            // expected for the effect above the ground. A ground hit shows the effect but leaves
            // hitsLanded at zero.
            EnemyProjectile* projectile = fl.single->node()->GetComponent<EnemyProjectile>();
            EXPECT_NEAR(shown->node()->position().y, projectile->Offset, 0.02f)
                << "on the ground, lifted along its normal";
            EXPECT_EQ(projectile->hitsLanded, 0);
        }
    }
}

// The damage must not depend on finding an effect: the hero is still hurt while all three hit
// effects stay still.
TEST(EnemyProjectileHit, AShotOfAKindWithoutAHitEffectStillLands) {
    AttackArena a;
    a.data.playerDetectionRadius = 0.0f;
    a.hero->SetPosition(kHeroAt);
    a.HeroBody();
    test::ArenaFlyer fl = a.MakeFlyer(Vec3(0.0f), EnemyAttackType::SingleFlying);
    // Changed after the flyer is built, so it keeps its single emitter, and before the first
    // frame.
    fl.brain->attackType = EnemyAttackType::MiniSimple;  // a template that set another kind
    a.f.Frames(1);
    fl.brain->ChangeState(EnemyState::Attack);
    a.f.Simulate(1.5f);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth - AttackArena::kDamage);
    for (auto* vfx : {a.vfx->singleFlyingEnemyHitVfx.get(), a.vfx->tripleEnemySingleHitVfx.get(),
                      a.vfx->warlockBatHitVfx.get()})
        EXPECT_FALSE(vfx->isPlaying());
}

// The emitter hangs on a plain node with no enemy brain, so there is no shooter to take damage or
// an effect from.
TEST(EnemyProjectileHit, AShotWithNobodyBehindItIsSkipped) {
    AttackArena a;
    a.hero->SetPosition(kHeroAt);
    a.HeroBody();
    Node* muzzle = a.f.Spawn("Stray");
    muzzle->SetPosition(Vec3(0, 1, 0));
    ParticleSystem* stray = a.Emitter("Shot", muzzle);
    auto* projectile = stray->node()->GetComponent<EnemyProjectile>();
    a.f.Frames(1);
    stray->Emit(1);
    a.f.Simulate(1.0f);
    // Without this check the full health below would also pass if the shot had simply missed.
    EXPECT_GT(projectile->numCollisionEvents, 0) << "the shot did reach the hero";
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth);
    EXPECT_FALSE(a.vfx->warlockBatHitVfx->isPlaying());
}

// No state is forced here: the brain has to choose Move, Attack and Move by itself and fire one
// shot along the way.
TEST(EnemyProjectileHit, AFlyerInRangeShootsTheHeroOnceAndTakesUpTheChaseAgain) {
    AttackArena a;
    // Eight is more than the six units to the hero, so he is within attack distance from the
    // start.
    a.data.agentStoppingDistance = 8.0f;
    a.hero->SetPosition(kHeroAt);
    a.HeroBody();
    test::ArenaFlyer fl = a.MakeFlyer(Vec3(0.0f), EnemyAttackType::SingleFlying);
    std::vector<EnemyState> states;
    fl.brain->OnStateChange.AddListener([&](EnemyState s) { states.push_back(s); });

    a.f.Simulate(FlyingEnemyBrain::kSingleShotSeconds);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth) << "the timer is still running";
    // Long enough for the attack, the flight and the return to Move, but too short for a second
    // shot, which would show as another loss and another Attack.
    a.f.Simulate(1.5f);
    EXPECT_EQ(a.heroBrain->currentHealth, AttackArena::kHeroHealth - AttackArena::kDamage);
    const std::vector<EnemyState> expected{EnemyState::Move, EnemyState::Attack, EnemyState::Move};
    EXPECT_EQ(states, expected);
}

}  // namespace
}  // namespace gf
