// The effects template the levels use: every effect the manager plays is there and plays, the
// impacts carry their spheres, the sound manager holds every name the game asks for and routes
// its sources into the effects bus, and the grid of the development scene shows every effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/mixer_controller.h"
#include "audio/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse.h"
#include "platform/content/content_loader.h"
#include "platform/resources/resources.h"
#include "vfx/vfx_showcase.h"
#include "vfx_fixture.h"

namespace gf {
namespace {

// Builds the effects template in a scene with a camera, then looks into the result from the
// outside. The constructor cannot abandon a test, so a failed load is recorded and leaves root
// null, and the template tests assert root before they go on. From root they reach the effects
// manager and, further down, the sound manager, and compare handles, settings and clip samples
// with what the game relies on. The showcase test loads its own scene instead and needs none of
// this.
struct EffectsInScene {
    test::SceneFixture f;
    Node* root = nullptr;

    EffectsInScene() {
        Node* cam = f.Spawn("Main Camera");
        cam->AddComponent<Camera>();
        std::string error;
        const gf::Template* t = f.engine().resources().LoadTemplate("framework/effects", error);
        EXPECT_NE(t, nullptr) << error;
        std::vector<std::string> errors;
        if (t) root = f.engine().content().Instantiate(f.scene(), *t, nullptr, errors);
        // The message is built on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};

TEST(EffectsTemplate, HoldsAPlayableEffectOfEveryKindAndTheImpactSpheres) {
    EffectsInScene t;
    ASSERT_NE(t.root, nullptr);
    auto* vfx = t.root->GetComponent<GlobalVfxManager>();
    ASSERT_NE(vfx, nullptr);
    // Kinds() pairs a name with an accessor that returns the address of the manager's handle, so
    // an effect missing from the template shows up under its name.
    for (auto [field, name] : test::VfxFixture::Kinds()) {
        ParticleSystem* effect = field(*vfx)->get();
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_FALSE(effect->main.playOnAwake) << name;
        EXPECT_FALSE(effect->main.looping) << name << ": a hit plays once";
    }
    EXPECT_TRUE(vfx->slamAnimatedCollider);
    EXPECT_TRUE(vfx->handOfGodAnimatedCollider);
    EXPECT_EQ(vfx->impulseSource.get(), t.root->GetComponent<CameraImpulseSource>());
    t.f.Frames(1);
    vfx->PlayEnemyDeathVfx(Vec3(0, 0, 5), 1.0f);
    vfx->PlayDefaultBulletHitVfx(0, Vec3(1, 1, 5), Quat(1, 0, 0, 0));
    // Particles come out as frames run. Counting them proves that the authored effect really
    // emits, which isPlaying() would not.
    t.f.Frames(2);
    EXPECT_GT(vfx->enemiesDeathVfx->particleCount(), 0u);
    EXPECT_GT(vfx->bulletHitVfx01->particleCount(), 0u);
}

TEST(EffectsTemplate, AHitSparkStaysOverHalfASecondAndThenEnds) {
    EffectsInScene t;
    ASSERT_NE(t.root, nullptr);
    auto* vfx = t.root->GetComponent<GlobalVfxManager>();
    ASSERT_NE(vfx, nullptr);
    t.f.Frames(1);
    const std::pair<ParticleSystem*, const char*> hits[] = {
        {vfx->bulletHitVfx01.get(), "bullet 1"},
        {vfx->bulletHitVfx02.get(), "bullet 2"},
        {vfx->bulletHitVfx03.get(), "bullet 3"},
        {vfx->maceHitVfx.get(), "mace"},
    };
    for (auto [effect, name] : hits) {
        ASSERT_NE(effect, nullptr) << name;
        // All four start together, so the two checks below read them at the same ages: 0.5 s, then
        // 1.5 s.
        effect->Play();
    }
    t.f.Simulate(0.5f);
    for (auto [effect, name] : hits) EXPECT_GT(effect->particleCount(), 0u) << name;
    t.f.Simulate(1.0f);
    for (auto [effect, name] : hits) EXPECT_EQ(effect->particleCount(), 0u) << name;
}

TEST(EffectsTemplate, TheSoundsHoldEveryNameAndPlayThroughTheEffectsBus) {
    EffectsInScene t;
    ASSERT_NE(t.root, nullptr);
    auto* sounds = t.root->GetComponentInChildren<SoundManager>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->mixerController.get(), sounds->node()->GetComponent<MixerController>());
    // A name matches an entry exactly, and the entry must already own a source for its output
    // group to be read.
    for (std::string_view name : SoundManager::kRequiredNames) {
        const auto& all = sounds->soundsArray;
        auto it =
            std::find_if(all.begin(), all.end(), [&](const Sounds& s) { return s.name == name; });
        ASSERT_NE(it, all.end()) << name;
        ASSERT_TRUE(it->Source) << name;
        EXPECT_EQ(it->Source->outputGroup, "Effects") << name;
    }
    ASSERT_EQ(sounds->enemyDeathSoundsArray.size(), 2u);
    for (const auto& src : sounds->enemyDeathSoundsArray) {
        ASSERT_TRUE(src);
        EXPECT_EQ(src->outputGroup, "Effects");
    }
    ASSERT_TRUE(sounds->playerShootSound);
    EXPECT_EQ(sounds->playerShootSound->clip, "Shot");
    // Shots are the most frequent sound: they must not drown the rest. What is heard is the
    // clip's own level times the volume.
    auto* audio = t.f.engine().GetSystem<AudioSystem>();
    // Loudest sample of the clip, either sign, times the volume: a peak of 20000 at volume 0.5
    // gives 10000. Widening to int first lets -32768 count as 32768. A missing clip fails the test
    // and gives 0.
    auto peak = [&](const std::string& clip, float volume) {
        const AudioClip* c = audio->Clip(clip);
        EXPECT_NE(c, nullptr) << clip;
        int most = 0;
        if (c)
            for (int16_t v : c->samples) most = std::max(most, std::abs(static_cast<int>(v)));
        return most * volume;
    };
    const float shot = peak("Shot", sounds->playerShootSound->volume);
    // Strictly quieter than all the named sounds: an entry that merely equals the shot fails too,
    // so raising the shot's volume or lowering one entry's can break this.
    for (const Sounds& s : sounds->soundsArray) EXPECT_LT(shot, peak(s.Clip, s.Volume)) << s.name;
}

TEST(EffectsScene, TheShowcasePlaysEveryEffect) {
    test::SceneFixture f;
    ASSERT_TRUE(f.engine().LoadSceneNow("dev/effects"));
    f.Frames(1);
    auto* vfx = GlobalVfxManager::Existing();
    ASSERT_NE(vfx, nullptr);
    auto* showcase = f.scene().FindComponent<VfxShowcase>();
    ASSERT_NE(showcase, nullptr);
    showcase->PlayAll();
    // No frame runs after PlayAll(), so even the shortest effect has had no time to end.
    for (auto [field, name] : test::VfxFixture::Kinds())
        EXPECT_TRUE(field(*vfx)->get()->isPlaying()) << name;
}

}  // namespace
}  // namespace gf
