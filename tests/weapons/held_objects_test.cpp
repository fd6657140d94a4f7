/*
 * Checks what the hero can carry or swing, and the bobbing rocks of the scenery. A trigger sphere
 * on his model finds crates; a crate it takes is parented to the holding point and switches the
 * weapon type, and a throw releases it into flight until it rests and can be taken again. The
 * cases call the animation events and the state exit themselves, in the order a throw needs:
 * release first, then leaving the holding state. Objects are moved by setting positions, so a few
 * frames must run before a contact shows.
 */
#include <gtest/gtest.h>

#include "../player/hero_fixture.h"
#include "enemies/enemy_damage_collider.h"
#include "framework/game_events.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "weapons/env_cosmetics.h"
#include "weapons/env_interactable_base.h"
#include "weapons/hold_object_detector.h"
#include "weapons/interactable_object_data.h"
#include "weapons/target_dummy.h"

namespace gf {
namespace {

struct Held : ::testing::Test {
    test::HeroFixture hero;
    PlayerAnimController* driver = nullptr;

    int Layer(const char* name) { return hero.f.engine().layers().NameToLayer(name); }
    EnvInteractableBase* Crate(Vec3 at) {
        Node* n = hero.f.Spawn("Crate");
        n->layer = Layer("Env/Interactable");
        n->SetPosition(at);
        // Kinematic, so a waiting crate stays where a case puts it and does not fall.
        n->AddComponent<Rigidbody>()->isKinematic = true;
        n->AddComponent<BoxCollider>()->size = Vec3(0.5f);
        return n->AddComponent<EnvInteractableBase>();
    }
    void SetUp() override {
        Node* ground = hero.f.Spawn("Ground");
        ground->layer = Layer("Ground");
        // The box is one unit thick and centred half a unit down, which puts its top at height 0.
        ground->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
        hero.f.Spawn("Events")->AddComponent<GameEvents>()->StartRound();
        Node* detector = hero.f.Spawn("Detector", hero.models[0]);
        detector->layer = Layer("Player");
        detector->SetLocalPosition(Vec3(0, 0.5f, 0));
        auto* trigger = detector->AddComponent<SphereCollider>();
        // Reaches 0.8 from the model's axis: crates waiting 3 units away are out of reach, one at
        // 0.3 is inside.
        trigger->radius = 0.8f;
        trigger->isTrigger = true;
        detector->AddComponent<Hold_ObjectDetector>();
        hero.Start();
        driver = hero.models[0]->GetComponent<PlayerAnimController>();
    }
};

TEST_F(Held, WalkingIntoACrateTakesItAndASecondIsLeftAlone) {
    EnvInteractableBase* crate = Crate(Vec3(0, 0.3f, 3));
    EnvInteractableBase* other = Crate(Vec3(0, 0.3f, -3));
    // No frame has run since the crate was made, so its data must be there as soon as the
    // component is added.
    EXPECT_EQ(crate->data->throwForceAmount, 6.0f);  // the shared asset
    crate->node()->SetPosition(Vec3(0, 0.5f, 0.3f));
    hero.f.Frames(3);
    EXPECT_EQ(hero.brain->GetCurrentWeaponType(), WeaponType::Interactable);
    EXPECT_EQ(crate->node()->parent(), hero.brain->HoldingPoint.get());
    EXPECT_TRUE(driver->holdingObject);
    EXPECT_FALSE(hero.models[0]->GetComponentInChildren<TargetFinder>(true)->enabled());
    // Well inside the detector's reach, so only the crate already held can keep this one from
    // being taken.
    other->node()->SetPosition(Vec3(0.2f, 0.5f, 0));
    hero.f.Frames(3);
    EXPECT_EQ(other->node()->parent(), nullptr);
}

TEST_F(Held, AThrowFliesRestsAndCanBePickedUpAgain) {
    EnvInteractableBase* crate = Crate(Vec3(0, 0.5f, 0.3f));
    hero.f.Frames(3);
    ASSERT_EQ(crate->node()->parent(), hero.brain->HoldingPoint.get());
    driver->OnThrowAnimEvent();
    EXPECT_EQ(crate->node()->parent(), nullptr);
    EXPECT_EQ(crate->node()->layer, Layer("Projectile"));
    EXPECT_FALSE(driver->holdingObject);
    hero.brain->ExitHoldingState();  // the throw state's exit
    hero.f.Frames(3);
    // Still flying: walking into it picks nothing up.
    EXPECT_TRUE(crate->inFlight);
    // The bouncy material keeps it hopping for a while.
    for (int i = 0; i < 60 && crate->inFlight; ++i) hero.f.Simulate(0.5f);
    // The wait above ends as soon as the crate rests and gives up after 30 simulated seconds, in
    // which case this check fails.
    EXPECT_FALSE(crate->inFlight);
    EXPECT_TRUE(crate->rb->isKinematic);
    EXPECT_EQ(crate->node()->layer, Layer("Env/Interactable"));
    EXPECT_GT(crate->node()->position().z, 2.0f);  // thrown along the hero's forward (+z)
    EXPECT_EQ(hero.brain->GetCurrentWeaponType(), WeaponType::DoubleRanged);
    // Puts the model on the ground right under the crate by taking the crate's height off its
    // position.
    hero.models[0]->SetPosition(crate->node()->position() -
                                Vec3(0, crate->node()->position().y, 0));
    hero.f.Frames(3);
    EXPECT_EQ(crate->node()->parent(), hero.brain->HoldingPoint.get());
}

TEST_F(Held, AnObjectInFlightIsNotCaught) {
    EnvInteractableBase* crate = Crate(Vec3(0, 0.5f, 0.3f));
    hero.f.Frames(3);
    driver->OnThrowAnimEvent();
    // Frees the hero's hands, so that the crate's flight, not a full grip, is what prevents the
    // catch below.
    hero.brain->ExitHoldingState();
    hero.f.Frames(2);
    // The hero dashes after it and touches it mid-flight.
    hero.models[0]->SetPosition(Vec3(crate->node()->position().x, 0, crate->node()->position().z));
    hero.f.Frames(2);
    EXPECT_EQ(crate->node()->parent(), nullptr);
    EXPECT_EQ(hero.brain->GetCurrentWeaponType(), WeaponType::DoubleRanged);
}

TEST_F(Held, TheMaceHitsOnlyInsideItsWindowOncePerEntry) {
    Node* mace = hero.f.Spawn("Mace", hero.models[0]);
    mace->SetLocalPosition(Vec3(0, 1, 1));
    mace->AddComponent<Rigidbody>()->isKinematic = true;
    auto* trigger = mace->AddComponent<SphereCollider>();
    trigger->radius = 0.4f;
    trigger->isTrigger = true;
    auto* hitter = mace->AddComponent<MaceCollision>();
    Node* n = hero.f.Spawn("Dummy");
    n->layer = Layer("Enemy");
    n->SetPosition(Vec3(0, 1, 6));
    n->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* dummy = n->AddComponent<TargetDummy>();
    n->AddComponent<EnemyDamageCollider>();
    // One full entry and exit. At z = 6 the spheres are about 4 units apart, at z = 1 their
    // centres meet; ending outside makes the next pass a new entry.
    auto pass = [&] {
        n->SetPosition(Vec3(0, 1, 1));
        hero.f.Frames(3);
        n->SetPosition(Vec3(0, 1, 6));
        hero.f.Frames(3);
    };
    pass();  // window closed
    EXPECT_EQ(dummy->hits, 0);
    // Opened while the dummy is outside, so its entry falls within the window.
    driver->MaceAnimHitControl(1);
    n->SetPosition(Vec3(0, 1, 1));
    hero.f.Frames(10);  // staying inside is one hit
    EXPECT_EQ(dummy->hits, 1);
    EXPECT_FLOAT_EQ(dummy->damageTaken, hero.brain->GetDamage());
    n->SetPosition(Vec3(0, 1, 6));
    hero.f.Frames(3);
    // The window was not opened again since the first hit, so one opening serves several entries.
    pass();
    EXPECT_EQ(dummy->hits, 2);
    driver->MaceAnimHitControl(0);
    pass();
    EXPECT_EQ(hitter->hits, 2);
}

TEST_F(Held, RocksBobTenUnitsEachWayInASecondEvenWithZeroSettings) {
    Node* parent = hero.f.Spawn("Rocks");
    auto* cosmetics = parent->AddComponent<EnvCosmetics>();
    // A steady rate makes the positions at whole seconds easy to predict; apart from the rocks,
    // nothing else is set.
    cosmetics->type = Ease::Linear;
    for (int i = 0; i < 2; ++i) {
        Node* rock = hero.f.Spawn("Rock", parent);
        cosmetics->rocks.push_back(rock->AddComponent<EnvRock>());
    }
    hero.f.Simulate(1.0f);
    // Neighbours start in opposite directions: the first rock goes down, the second up.
    EXPECT_NEAR(cosmetics->rocks[0]->node()->position().y, -10.0f, 0.3f);
    EXPECT_NEAR(cosmetics->rocks[1]->node()->position().y, 10.0f, 0.3f);
    hero.f.Simulate(1.0f);
    // This leg runs from -10 to 10, 20 units in the second, so a single frame is worth about 0.33
    // units, twice as much as in the first leg; hence the wider tolerance.
    EXPECT_NEAR(cosmetics->rocks[0]->node()->position().y, 10.0f, 0.6f);
}

}  // namespace
}  // namespace gf
