// The hero's calls into the effects and the sounds: his own effects moved onto the worn model
// and switched by the brain, the blood of a hit, the shot sound, the bullet- and mace-hit
// effects, the whirl effect and the shake source of the worn model.
#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "enemies/enemy_damage_collider.h"
#include "framework/game_events.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/camera/camera_impulse.h"
#include "platform/physics/collider_kinds.h"
#include "platform/physics/rigidbody.h"
#include "player/hero_fixture.h"
#include "vfx/global_vfx_manager.h"
#include "vfx/player_vfx_manager.h"
#include "weapons/env_interactable_base.h"
#include "weapons/hold_object_detector.h"
#include "weapons/target_dummy.h"
#include "world_builders.h"

namespace gf {
namespace {

// Drives the hero through his brain, his guns and collisions, then checks which effects and voices
// follow. This helper builds the particle systems: none starts by itself, looping ones emit
// steadily, and the others give a single burst of eight, so whatever plays was asked for. SetUp
// assembles the round, the shared effects, the sounds, the hero's own effects and the parts of his
// model, and starts the hero last, since the hand-overs between them happen then. Auras are
// checked with isEmitting(), because their last particles outlive the switch-off, and single
// bursts with isPlaying().
ParticleSystem* Effect(test::SceneFixture& f, Node* parent, const std::string& name,
                       float duration = 0.3f, bool looping = false) {
    auto* ps = f.Spawn(name, parent)->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.looping = looping;
    ps->main.duration = duration;
    ps->main.startLifetime = FloatRange{0.3f};
    ps->emission.rateOverTime = looping ? 20.0f : 0.0f;
    ps->emission.bursts = {Burst{0.0f, 8, 1, 0.01f}};
    return ps;
}

// A fresh hero and world for one test, with the round already running. The raw pointers refer to
// components owned by the scene inside hero, so they are good for as long as that lives.
struct Hero : ::testing::Test {
    test::HeroFixture hero{1};  // Pistol02, id 1
    GameEvents* events = nullptr;
    GlobalVfxManager* vfx = nullptr;
    PlayerVfxManager* own = nullptr;
    SoundManager* sounds = nullptr;
    ParticleSystem* stun = nullptr;
    ParticleSystem* whirl = nullptr;
    CameraImpulseSource* modelShake = nullptr;

    void SetUp() override {
        test::SceneFixture& f = hero.f;
        events = test::SpawnRound(f);
        Node* effects = f.Spawn("Effects");
        // Off until its handles are filled, so that the manager does not wake half set up. The
        // sounds below follow the same order.
        effects->SetActive(false);
        vfx = effects->AddComponent<GlobalVfxManager>();
        vfx->playerBloodDropVfx = Effect(f, effects, "Blood");
        vfx->maceHitVfx = Effect(f, effects, "MaceHit");
        vfx->bulletHitVfx01 = Effect(f, effects, "BulletHit01");
        vfx->bulletHitVfx02 = Effect(f, effects, "BulletHit02");
        vfx->bulletHitVfx03 = Effect(f, effects, "BulletHit03");
        effects->SetActive(true);

        Node* audio = f.Spawn("Sounds");
        audio->SetActive(false);
        sounds = audio->AddComponent<SoundManager>();
        auto* shot = f.Spawn("Shot", audio)->AddComponent<AudioSource>();
        shot->clip = "Shot";
        sounds->playerShootSound = shot;
        for (const char* name : {"Hit", "PlayerHit", "Pickup"}) {
            Sounds entry;
            entry.name = name;
            // Wrapping the literal in std::string compares the text; two char pointers would
            // compare addresses. "Hit" and "PlayerHit" share one clip, so the tests tell them
            // apart by source.
            entry.Clip = name == std::string("Pickup") ? "Pickup" : "Hit";
            sounds->soundsArray.push_back(entry);
        }
        audio->SetActive(true);

        // The hero's own effects are authored beside him, off, and moved onto the worn model.
        own = hero.root->AddComponent<PlayerVfxManager>();
        Node* beside = f.Spawn("PlayerVfx", hero.root);
        own->accelerateVfx = Effect(f, beside, "Accelerate", 1.0f, true);
        own->boosterAttSpeedVfx = Effect(f, beside, "AttackSpeedAura", 1.0f, true);
        // Eight seconds, longer than the booster itself, so the test can see the burst outlast the
        // aura.
        own->boosterInitAttSpeedVfx = Effect(f, beside, "AttackSpeedBurst", 8.0f);
        own->boosterDmgVfx = Effect(f, beside, "DamageAura", 1.0f, true);
        own->boosterInitDmgVfx = Effect(f, beside, "DamageBurst", 0.5f);
        own->boosterHealVfx = Effect(f, beside, "Heal", 0.5f);
        // Switching off the children rather than their parent means that moving them is not
        // enough: they must also be switched on, which the first test checks.
        for (Node* n : beside->children()) n->SetActive(false);

        Node* model = hero.models[1];
        Node* body = model->FindRelative("Body");
        // Nothing here assigns this to own->playerStunVfx. It has to be found on the worn model.
        stun = Effect(f, body, "stunVfx", 1.0f, true);
        Node* anchor = f.Spawn("WhirlTrail", body);
        // Nested below the anchor through "Spin", so the whirl is found even when it is not a
        // direct child of "WhirlTrail".
        whirl = Effect(f, f.Spawn("Spin", anchor), "Whirl", 1.0f, true);
        modelShake = model->AddComponent<CameraImpulseSource>();
        model->GetComponent<CharacterData>()->impulseSource = modelShake;

        // Comes after the model has its stun, whirl and shake source, which are picked up as the
        // hero starts.
        hero.Start();
        f.Frames(1);
        events->StartRound();
    }

    /// Voices sounding now of the named effect's source.
    size_t Sounding(std::string_view name) {
        Sounds* entry = sounds->Find(name);
        AudioSource* src = entry ? entry->Source.get() : nullptr;
        // An unknown name gives 0 just as a silent one does, so a check for 0 proves little unless
        // the name is also heard somewhere.
        return src ? hero.f.engine().GetSystem<AudioSystem>()->voiceCount(*src) : 0;
    }
};

TEST_F(Hero, TheWornModelCarriesTheHerosEffectsAndHandsOverItsWhirlAndShake) {
    Node* model = hero.models[1];
    EXPECT_EQ(hero.brain->playerVfxManager.get(), own);
    for (ParticleSystem* ps : {own->accelerateVfx.get(), own->boosterAttSpeedVfx.get(),
                               own->boosterInitAttSpeedVfx.get(), own->boosterDmgVfx.get(),
                               own->boosterInitDmgVfx.get(), own->boosterHealVfx.get()}) {
        EXPECT_EQ(ps->node()->parent(), model) << ps->node()->name();
        // Active but not playing: the nodes are switched on along with the move, and playOnAwake
        // is off.
        EXPECT_TRUE(ps->node()->activeInHierarchy()) << ps->node()->name();
        EXPECT_FALSE(ps->isPlaying()) << ps->node()->name();
    }
    EXPECT_EQ(own->playerStunVfx.get(), stun);
    EXPECT_EQ(vfx->whirlVfx.get(), whirl);
    EXPECT_EQ(vfx->impulseSource.get(), modelShake);
}

TEST_F(Hero, TheBrainSwitchesTheBoosterStunAndSlamEffects) {
    // Starts two effects: a burst that runs out by itself and an aura that lasts as long as the
    // booster.
    hero.brain->ActivateBooster(BoosterType::AttackSpeed);
    EXPECT_TRUE(own->boosterInitAttSpeedVfx->isPlaying());
    EXPECT_TRUE(own->boosterAttSpeedVfx->isEmitting());
    hero.brain->ActivateBooster(BoosterType::Damage);
    EXPECT_TRUE(own->boosterInitDmgVfx->isPlaying());
    EXPECT_TRUE(own->boosterDmgVfx->isEmitting());
    // Both boosters began in the same frame, so one wait just past five seconds ends the two of
    // them.
    hero.f.Simulate(5.1f);
    EXPECT_FALSE(own->boosterAttSpeedVfx->isEmitting());
    EXPECT_FALSE(own->boosterDmgVfx->isEmitting());
    // The aura goes off; the start burst, still running, finishes on its own.
    EXPECT_TRUE(own->boosterInitAttSpeedVfx->isPlaying());

    hero.brain->ActivateBooster(BoosterType::Health);
    EXPECT_TRUE(own->boosterHealVfx->isPlaying());

    hero.brain->StunPlayer(hero.brain->GetPlayerPosition() + Vec3(1, 0, 0));
    EXPECT_TRUE(stun->isEmitting());
    // Long enough for the stun to pass. The wait after the slam, 1.05 s, does the same for the
    // acceleration.
    hero.f.Simulate(1.3f);
    EXPECT_FALSE(stun->isEmitting());

    hero.brain->AccelerateAfterSlam();
    EXPECT_TRUE(own->accelerateVfx->isEmitting());
    hero.f.Simulate(1.05f);
    EXPECT_FALSE(own->accelerateVfx->isEmitting());
}

TEST_F(Hero, AHitShowsBloodAboveTheHeroSprayingAwayFromTheAttacker) {
    // Taken before the hit, so the blood is measured from where the hero stood when struck.
    const Vec3 at = hero.brain->GetPlayerPosition();
    EXPECT_EQ(Sounding("PlayerHit"), 0u);
    hero.brain->TakeDamage(5.0f, Vec3(0, 0, -1));
    EXPECT_EQ(Sounding("PlayerHit"), 1u) << "the hero's hurt is heard";
    EXPECT_EQ(Sounding("Hit"), 0u) << "not the enemies' hit";
    ParticleSystem* blood = vfx->playerBloodDropVfx.get();
    EXPECT_TRUE(blood->isPlaying());
    EXPECT_NEAR(glm::length(blood->node()->position() - (at + Vec3(0, 1, 0))), 0.0f, 1e-4f);
    // The direction given points to the attacker at -Z, so the spray goes to +Z. A dot product of
    // 1 means the two directions agree.
    EXPECT_NEAR(glm::dot(blood->node()->forward(), Vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(Hero, EachShotSoundsAndEachBulletHitShowsTheWornCharactersLook) {
    TargetDummy* dummy = test::SpawnDummy(hero.f, Vec3(0, 1, 6), 0.6f);
    auto* audio = hero.f.engine().GetSystem<AudioSystem>();
    Gun* right = hero.guns->currentRightGun.get();
    size_t voices = audio->voiceCount();
    bool soundedWithShot = false;
    // Stops at the first hit, while its effect and voice are still fresh, or gives up after 120
    // frames.
    for (int i = 0; i < 120 && dummy->hits == 0; ++i) {
        const int shots = right->shotsFired;
        hero.f.Frames(1);
        // A voice is looked for in the frame the gun fired. The total is compared with that at the
        // previous shot, since older voices may still be sounding; once one shot is heard, the
        // check rests.
        if (right->shotsFired > shots && !soundedWithShot) {
            soundedWithShot = audio->voiceCount() > voices;
            voices = audio->voiceCount();
        }
    }
    EXPECT_TRUE(soundedWithShot);
    ASSERT_GT(dummy->hits, 0);
    EXPECT_EQ(Sounding("Hit"), 1u) << "the bullet's hit is heard";
    // The worn character is Pistol02 (id 1): the second look.
    ParticleSystem* look = vfx->bulletHitVfx02.get();
    EXPECT_TRUE(look->isPlaying());
    EXPECT_FALSE(vfx->bulletHitVfx01->isPlaying());
    EXPECT_FALSE(vfx->bulletHitVfx03->isPlaying());
    // On the dummy's surface, pushed out along the normal by the offset.
    const float fromCentre = glm::length(look->node()->position() - Vec3(0, 1, 6));
    // The dummy's radius of 0.6 plus the offset of 0.1 puts the effect 0.7 from the centre. The
    // tolerance of 0.05 is less than the offset, so an effect left on the surface fails.
    EXPECT_NEAR(fromCentre, 0.6f + 0.1f, 0.05f);
}

TEST_F(Hero, AMaceHitShowsAtThePointOfTheEnemyNearestTheMace) {
    test::SpawnDummy(hero.f, Vec3(3, 1, 3), 0.5f);
    // Set by hand, as no mace swing is played in this test.
    hero.brain->AnimController->hittingWithMace = true;
    Node* mace = hero.f.Spawn("Mace");
    mace->SetPosition(Vec3(3, 1, 2));
    mace->AddComponent<Rigidbody>()->isKinematic = true;
    auto* trigger = mace->AddComponent<SphereCollider>();
    // The centres are 1 apart and the radii add up to 1.1, so the trigger overlaps the dummy from
    // the start.
    trigger->radius = 0.6f;
    trigger->isTrigger = true;
    mace->AddComponent<MaceCollision>();
    hero.f.Frames(3);
    ParticleSystem* hit = vfx->maceHitVfx.get();
    ASSERT_TRUE(hit->isPlaying());
    EXPECT_EQ(Sounding("Hit"), 1u) << "the mace's hit is heard";
    // From the dummy's centre at z = 3, its surface towards the mace lies 0.5 nearer, at z = 2.5.
    // The mace's own centre, at z = 2, would be wrong.
    EXPECT_NEAR(glm::length(hit->node()->position() - Vec3(3, 1, 2.5f)), 0.0f, 1e-3f);
}

TEST_F(Hero, TakingUpAnObjectIsHeard) {
    Node* n = hero.f.Spawn("Crate");
    n->AddComponent<Rigidbody>()->isKinematic = true;
    n->AddComponent<BoxCollider>()->size = Vec3(0.5f);
    auto* crate = n->AddComponent<EnvInteractableBase>();
    hero.brain->EnterHoldingState(crate);
    // The sound comes from entering the holding state itself; no detector or button takes part.
    EXPECT_EQ(Sounding("Pickup"), 1u);
}

}  // namespace
}  // namespace gf
