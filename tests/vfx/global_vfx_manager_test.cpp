// The shared effects: one instance of each kind, moved and replayed on request; the bullet
// codes, the blood's facing, the death burst's scale, the slam and hand-of-god impacts with
// their spheres, the shake held back for five seconds, the whirl switch and the camera helpers.
#include <gtest/gtest.h>

#include <functional>

#include "audio/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/trail_renderer.h"
#include "platform/widgets/image.h"
#include "player/character_data.h"
#include "vfx_fixture.h"

namespace gf {
namespace {

using test::VfxFixture;

// Calls the manager's operations in a small fixture world and reads back where the effect stands,
// how it is turned and scaled, and which effects Playing() lists. The effects are shared
// instances, so loops over several of them stop one before trying the next; otherwise the list
// would hold leftovers. Rules that depend on time, such as the slam's fade or the held-back shake,
// are reached by starting a round and simulating seconds. Places and directions are compared here
// axis by axis, so a failure names the axis that is off. The last test does without the fixture
// because it needs the manager to exist before the camera.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(GlobalVfxManager, EachOperationPlacesAndPlaysItsOneEffect) {
    VfxFixture w;
    using M = GlobalVfxManager;
    // An operation and the handle it should drive, held as a pointer to member so that the table
    // can be written before any manager is named.
    struct Case {
        std::function<void(M&, Vec3)> play;
        Handle<ParticleSystem> M::*effect;
    };
    const Case cases[] = {
        {[](M& m, Vec3 p) { m.PlayMaceHitVfx(p); }, &M::maceHitVfx},
        {[](M& m, Vec3 p) { m.PlayPowerUpHitVfx(p); }, &M::globalPowerUpHitVfx},
        {[](M& m, Vec3 p) { m.PlayFlyingEnemySingleHitVfx(p); }, &M::singleFlyingEnemyHitVfx},
        {[](M& m, Vec3 p) { m.PlayFlyingEnemyTripleHitVfx(p); }, &M::tripleEnemySingleHitVfx},
        {[](M& m, Vec3 p) { m.PlayWarlockBatHitVfx(p); }, &M::warlockBatHitVfx},
        {[](M& m, Vec3 p) { m.PlayStunHitVfx(p); }, &M::stunHitVfx},
        {[](M& m, Vec3 p) { m.PlayWispExplosion(p); }, &M::wispExplosionVfx},
        {[](M& m, Vec3 p) { m.PlayGunPowderHit(p, EulerDegrees(Vec3(0, 90, 0))); },
         &M::gunPowderHitVfx},
    };
    float x = 1.0f;
    for (const Case& c : cases) {
        ParticleSystem* effect = (w.vfx->*c.effect).get();
        const Vec3 at(x, 0.5f, 3.0f);
        // The place moves on by one for the next case, so a position left over from an earlier
        // effect cannot pass.
        x += 1.0f;
        c.play(*w.vfx, at);
        // Comparing the whole list checks two things at once: the right effect plays, and no other
        // one does.
        EXPECT_EQ(w.Playing(), std::vector<ParticleSystem*>{effect}) << effect->node()->name();
        ExpectNear(effect->node()->position(), at);
        effect->Stop(true, true);
    }
    // The gun powder case alone passes a rotation. A yaw of 90 degrees turns the forward from +Z
    // to +X, and stopping the effect leaves its node turned.
    ExpectNear(w.vfx->gunPowderHitVfx->node()->forward(), Vec3(1, 0, 0));
}

TEST(GlobalVfxManager, TwoDeathsInOneFrameShowOneBurstAtTheSecondPlace) {
    VfxFixture w;
    w.StartRound();
    w.f.Frames(1);
    w.vfx->PlayEnemyDeathVfx(Vec3(-3, 0, 4), 1.0f);
    w.vfx->PlayEnemyDeathVfx(Vec3(2, 0, 5), 2.0f);
    ParticleSystem* burst = w.vfx->enemiesDeathVfx.get();
    EXPECT_EQ(w.Playing(), std::vector<ParticleSystem*>{burst});
    // The burst sits one unit above the given place, so y goes from 0 to 1.
    ExpectNear(burst->node()->position(), Vec3(2, 1, 5));
    // The scale passed in is tripled: 2 gives 6 on all axes.
    ExpectNear(burst->node()->localScale(), Vec3(6.0f));
    // The burst comes out when a frame runs, after both calls. Had both been kept, the count would
    // be 16.
    w.f.Frames(1);
    EXPECT_EQ(burst->particleCount(), 8u) << "one burst, not two";
}

TEST(GlobalVfxManager, BulletCodesPickTheirLookAndAnyOtherCodeShowsNothing) {
    VfxFixture w;
    const Quat turned = EulerDegrees(Vec3(0, -90, 0));
    // The index in this table is the bullet code.
    Handle<ParticleSystem> GlobalVfxManager::*looks[] = {&GlobalVfxManager::bulletHitVfx01,
                                                         &GlobalVfxManager::bulletHitVfx02,
                                                         &GlobalVfxManager::bulletHitVfx03};
    for (int code = 0; code < 3; ++code) {
        ParticleSystem* look = (w.vfx->*looks[code]).get();
        w.vfx->PlayDefaultBulletHitVfx(code, Vec3(code, 1, 2), turned);
        EXPECT_EQ(w.Playing(), std::vector<ParticleSystem*>{look}) << code;
        ExpectNear(look->node()->position(), Vec3(code, 1, 2));
        ExpectNear(look->node()->forward(), Vec3(-1, 0, 0));
        look->Stop(true, true);
    }
    // Just past the last code, just below the first, and well outside. The loop above left nothing
    // playing, so an empty list means the call started nothing.
    for (int code : {3, -1, 7}) {
        w.vfx->PlayDefaultBulletHitVfx(code, Vec3(9, 9, 9), turned);
        EXPECT_TRUE(w.Playing().empty()) << code;
    }
}

TEST(GlobalVfxManager, BloodSpraysAwayFromTheHitsSource) {
    VfxFixture w;
    ParticleSystem* blood = w.vfx->playerBloodDropVfx.get();
    // The attacker stands to the hero's right: the blood flies out to the left.
    w.vfx->PlayerBloodDropHitVfx(Vec3(0, 1, 0), Vec3(3, 0, 0));
    EXPECT_TRUE(blood->isPlaying());
    ExpectNear(blood->node()->position(), Vec3(0, 1, 0));
    // The second argument points towards the source and need not be of unit length: (3, 0, 0) is
    // reversed and normalized to (-1, 0, 0).
    ExpectNear(blood->node()->forward(), Vec3(-1, 0, 0));
    // A hit with no direction keeps the last facing instead of an arbitrary one.
    w.vfx->PlayerBloodDropHitVfx(Vec3(1, 1, 0), Vec3(0.0f));
    // A zero vector has no length to divide by, so normalizing it would spoil the rotation. The
    // position still moves with such a hit.
    ExpectNear(blood->node()->forward(), Vec3(-1, 0, 0));
}

TEST(GlobalVfxManager, TheImpactSpheresAreTakenFromTheirEffectsWhenCreated) {
    VfxFixture w;
    ASSERT_TRUE(w.vfx->slamAnimatedCollider);
    ASSERT_TRUE(w.vfx->handOfGodAnimatedCollider);
    // The sphere shares the node of its particle effect, so placing and scaling the effect carries
    // the sphere along.
    EXPECT_EQ(w.vfx->slamAnimatedCollider->node(), w.vfx->slamHitVfx->node());
    EXPECT_EQ(w.vfx->handOfGodAnimatedCollider->node(), w.vfx->handOfGodHitVfx->node());
    EXPECT_EQ(w.vfx->mainCamera.get(), w.camera);
    EXPECT_EQ(w.vfx->cameraTransform.get(), w.camera->node());
}

TEST(GlobalVfxManager, TheSlamSoundsForAFifthOfASecondAndItsSphereGrowsToTheScale) {
    VfxFixture w;
    Node* sounds = w.f.Spawn("Sounds");
    // Kept off while the list is filled, so that the manager wakes with the entry in place and can
    // give it a source.
    sounds->SetActive(false);
    auto* manager = sounds->AddComponent<SoundManager>();
    Sounds slam;
    slam.name = "Slam";
    slam.Clip = "Blackhole";  // long enough to hear the fade
    // Looping rules out the clip simply running out, so the silence at the end must come from the
    // slam's own stop.
    slam.loop = true;
    manager->soundsArray.push_back(slam);
    sounds->SetActive(true);
    w.StartRound();
    w.f.Frames(1);
    const Vec3 scale(2, 1, 2);
    w.vfx->PlaySlamHitVfx(Vec3(1, 0, 1), scale, 40.0f, false);
    ParticleSystem* effect = w.vfx->slamHitVfx.get();
    EXPECT_TRUE(effect->isPlaying());
    ExpectNear(effect->node()->localScale(), scale);
    ExpectNear(effect->node()->position(), Vec3(1, 0, 1));
    VfxAnimatedCollider* sphere = w.vfx->slamAnimatedCollider.get();
    EXPECT_TRUE(sphere->growing());
    // The length of (2, 1, 2) is 3, so the size is 3 / 2.85, about 1.05.
    EXPECT_FLOAT_EQ(sphere->Size, glm::length(scale) / 2.85f);
    EXPECT_FLOAT_EQ(sphere->LifeTime, 0.2f);
    EXPECT_FLOAT_EQ(sphere->Damage, 40.0f);
    EXPECT_FALSE(sphere->PushEnemy);
    // Read from the manager's list: push_back copied the local entry, which has no source of its
    // own.
    AudioSource* src = manager->soundsArray[0].Source.get();
    EXPECT_TRUE(src->isPlaying());
    // At 0.15 s the 0.2 s of full sound is not over. The next checks fall at 0.75 s, during the
    // fade, and at 1.35 s, after it.
    w.f.Simulate(0.15f);
    EXPECT_FLOAT_EQ(src->volume, 1.0f);
    w.f.Simulate(0.6f);
    EXPECT_LT(src->volume, 0.8f);
    w.f.Simulate(0.6f);
    EXPECT_FALSE(src->isPlaying());
}

TEST(GlobalVfxManager, AHandOfGodInTheFirstFiveSecondsShakesNothingButStillPushes) {
    VfxFixture w;
    // Half a unit beside the strike, well within the sphere's size of 1.3.
    MiniEnemyBrain* enemy = w.Enemy(Vec3(0.5f, 0, 3));
    w.StartRound();
    w.f.Frames(2);
    w.vfx->PlayHandOfGodHitVfx(Vec3(0, 0, 3), 25.0f, 2.0f);
    ParticleSystem* hand = w.vfx->handOfGodHitVfx.get();
    ParticleSystem* crack = w.vfx->crackVfx.get();
    EXPECT_TRUE(hand->isPlaying());
    EXPECT_TRUE(crack->isPlaying());
    ExpectNear(hand->node()->localScale(), Vec3(2.0f));
    // The crack takes a fifth of the strike's scale: 2 gives 0.4.
    ExpectNear(crack->node()->localScale(), Vec3(0.4f));
    ExpectNear(crack->node()->position(), Vec3(0, 0, 3));
    VfxAnimatedCollider* sphere = w.vfx->handOfGodAnimatedCollider.get();
    EXPECT_FLOAT_EQ(sphere->Size, 1.3f);
    EXPECT_FLOAT_EQ(sphere->LifeTime, 0.15f);
    EXPECT_TRUE(sphere->PushEnemy);
    EXPECT_EQ(w.Shakes(), 0u);
    // Twice the sphere's lifetime of 0.15 s, so the push and the damage are complete. A second hit
    // by the same sphere would leave less than 75.
    w.f.Simulate(0.3f);
    EXPECT_EQ(enemy->enemyState, EnemyState::Pushed);
    EXPECT_FLOAT_EQ(enemy->health(), 75.0f);

    // Five seconds into the round the same strike shakes the camera.
    w.f.Simulate(5.0f);
    // Checks the flag before the strike, so a hold that has not ended is told apart from a shake
    // that was not sent.
    ASSERT_TRUE(w.vfx->canGenerateImpulse);
    w.vfx->PlayHandOfGodHitVfx(Vec3(0, 0, 8), 25.0f, 2.0f);
    // The count runs over the whole test, so 1 also confirms that the first strike added nothing.
    EXPECT_EQ(w.Shakes(), 1u);
}

TEST(GlobalVfxManager, TheShakeComesFromTheSourceTheActiveModelHandsOver) {
    VfxFixture w;
    Node* plain = w.f.Spawn("Plain model");
    plain->SetActive(false);
    plain->AddComponent<CharacterData>();
    Node* model = w.f.Spawn("Model");
    model->SetActive(false);
    auto* own = model->AddComponent<CameraImpulseSource>();
    own->amplitude = 0.7f;
    // Assigned while the model is off, because the source is handed over once the model becomes
    // active.
    model->AddComponent<CharacterData>()->impulseSource = own;
    // A model without a source of its own leaves the manager's in place.
    plain->SetActive(true);
    w.f.Frames(1);
    EXPECT_EQ(w.vfx->impulseSource.get(), w.shake);
    model->SetActive(true);
    w.f.Frames(1);
    EXPECT_EQ(w.vfx->impulseSource.get(), own);
}

TEST(GlobalVfxManager, TheWhirlSwitchDrivesTheWhirlEffectAndTheTrailBesideIt) {
    VfxFixture w;
    Node* anchor = w.f.Spawn("WhirlTrail");
    ParticleSystem* whirl = w.Effect(anchor, "Whirl");
    whirl->main.looping = true;
    auto* trail = w.f.Spawn("Trail", anchor)->AddComponent<TrailRenderer>();
    // Starts off, so that emitting can turn true through the switch alone.
    trail->emitting = false;
    w.vfx->whirlVfx = whirl;  // as the character setup does in its first step
    w.f.Frames(2);
    // The test sets whirlVfx but not whirlTrail: the manager finds the trail itself, as a sibling
    // of the whirl under the same anchor.
    ASSERT_EQ(w.vfx->whirlTrail.get(), trail);
    w.vfx->ControlWhirlVfx(true);
    EXPECT_TRUE(trail->emitting);
    EXPECT_TRUE(whirl->isPlaying());
    w.vfx->ControlWhirlVfx(false);
    EXPECT_FALSE(trail->emitting);
    // Emission is what the switch ends. Particles already in the air may outlive it, so
    // isPlaying() would be the wrong question.
    EXPECT_FALSE(whirl->isEmitting());
}

TEST(GlobalVfxManager, HitPointsSitBetweenTheTargetAndTheCamera) {
    VfxFixture w;
    const Vec3 cam = w.camera->node()->position();
    Node* target = w.f.Spawn("Target");
    target->SetPosition(Vec3(0, 0, 4));
    const Vec3 toward = glm::normalize(cam - Vec3(0, 0, 4));
    // The node version lifts the point by 1.25 and then goes one unit towards the camera. That
    // direction is taken from the unlifted position; the version below, given a plain point, adds
    // no lift.
    ExpectNear(w.vfx->GetHitVfxPosition(target), Vec3(0, 1.25f, 4) + toward);
    ExpectNear(w.vfx->GetHitVfxPosition(Vec3(0, 0, 4)), Vec3(0, 0, 4) + toward);
    // On the camera itself there is no way to go.
    ExpectNear(w.vfx->GetHitVfxPosition(cam), cam);
    const Vec3 planned = w.vfx->GetCameraPlannedForward();
    const Vec3 forward = w.camera->node()->forward();
    // The camera's forward reversed and flattened, without normalizing again: (0, -0.6, 0.8) would
    // give (0, 0, -0.8), shorter than one unit.
    ExpectNear(planned, Vec3(-forward.x, 0, -forward.z));
}

TEST(GlobalVfxManager, TheXpPointKeepsItsScreenPlaceAndTheIngotPointFollowsItsWidget) {
    Image* xpBar = nullptr;
    Image* ingots = nullptr;
    // Runs inside w's own constructor, where w.f is already built. The widgets and the distance
    // have to be set here because the xp point is read below without a frame in between.
    VfxFixture w([&](GlobalVfxManager& m) {
        m.distanceFromScreen = 6.0f;
        xpBar = w.f.Spawn("XpBar")->AddComponent<Image>();
        xpBar->anchorMin = xpBar->anchorMax = Vec2(0.5f, 0.0f);
        xpBar->position = Vec2(0, 120);
        ingots = w.f.Spawn("Ingots")->AddComponent<Image>();
        ingots->anchorMin = ingots->anchorMax = Vec2(1.0f, 0.0f);
        ingots->position = Vec2(-150, 120);
        m.xpUiPoint = xpBar->node();
        m.ingotUiPoint = ingots->node();
    });
    Node* point = w.vfx->xpWorldPoint.get();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->name(), "xp world point");
    EXPECT_EQ(point->parent(), w.camera->node());
    const Vec2 screen = w.f.engine().screenSize();
    // Widget offsets are in units of a 1080 x 1920 layout, and the tighter axis sets the scale. On
    // a 540 x 960 screen it is 0.5, so 120 becomes 60 pixels.
    const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    const Vec3 atXp = w.camera->WorldToScreenPoint(w.vfx->GetUpScreenXpPosition());
    EXPECT_NEAR(atXp.x, screen.x * 0.5f, 0.01f);
    // Widgets measure y down from the top edge and screen points measure it up from the bottom,
    // hence the subtraction.
    EXPECT_NEAR(atXp.y, screen.y - 120.0f * scale, 0.01f);
    // The camera follows the hero: the point rides along, in the same place on the screen.
    w.camera->node()->SetPosition(Vec3(5, 10, 4));
    const Vec3 moved = w.camera->WorldToScreenPoint(w.vfx->GetUpScreenXpPosition());
    EXPECT_NEAR(moved.x, atXp.x, 0.01f);
    EXPECT_NEAR(moved.y, atXp.y, 0.01f);
    // The point stays on a sphere of radius distanceFromScreen, 6 here, around the moved camera.
    EXPECT_NEAR(glm::length(w.vfx->GetUpScreenXpPosition() - Vec3(5, 10, 4)), 6.0f, 1e-3f);
    // The ingot point is worked out at each call, from where its widget is now.
    w.f.Frames(1);
    const Vec3 before = w.camera->WorldToScreenPoint(w.vfx->GetUpScreenIngotPosition());
    EXPECT_NEAR(before.x, screen.x - 150.0f * scale, 0.01f);
    ingots->position = Vec2(-300, 120);
    // Lets the layout take in the new position before the point is asked for again.
    w.f.Frames(1);
    const Vec3 after = w.camera->WorldToScreenPoint(w.vfx->GetUpScreenIngotPosition());
    EXPECT_NEAR(after.x, screen.x - 300.0f * scale, 0.01f);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST(GlobalVfxManager, AManagerBuiltBeforeTheCameraTakesItInTheFirstFrame) {
    test::SceneFixture f;
    Node* effects = f.Spawn("Effects");
    auto* vfx = effects->AddComponent<GlobalVfxManager>();
    // With no camera in the scene yet, creation has to leave the handle empty and put off the xp
    // point, which hangs from the camera.
    EXPECT_FALSE(vfx->mainCamera);
    Node* cam = f.Spawn("Main Camera");
    cam->SetPosition(Vec3(0, 8, -6));
    auto* camera = cam->AddComponent<Camera>();
    f.Frames(2);
    EXPECT_EQ(vfx->GetMainCamera(), camera);
    EXPECT_EQ(vfx->cameraTransform.get(), cam);
    ASSERT_TRUE(vfx->xpWorldPoint);
    EXPECT_EQ(vfx->xpWorldPoint->parent(), cam);
    // No xp widget is set here, yet the point must still lie at the manager's own distance from
    // the camera.
    EXPECT_NEAR(glm::length(vfx->GetUpScreenXpPosition() - cam->position()),
                vfx->distanceFromScreen, 1e-3f);
}

}  // namespace
}  // namespace gf
