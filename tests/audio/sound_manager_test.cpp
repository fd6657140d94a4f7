// The sound manager and mixer as a level uses them: named effects with timed fades, the
// hand-of-god sounds held back for five seconds, the death and shot sources, the routing of
// every source into the effects bus, and the master volume that follows the sound setting.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/mixer_controller.h"
#include "audio/sound_manager.h"
#include "framework/game_events.h"
#include "framework/save_data.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/reflect/read_context.h"
#include "platform/resources/resources.h"
#include "platform/widgets/button.h"
#include "platform/widgets/widget_call.h"
#include "scene_fixture.h"
#include "ui/ui_manager.h"

namespace gf {
namespace {

Sounds Entry(std::string name, std::string clip, float volume = 1.0f, bool loop = false,
             bool playOnAwake = false, float pitch = 1.0f) {
    Sounds s;
    s.name = std::move(name);
    s.Clip = std::move(clip);
    s.Volume = volume;
    s.Pitch = pitch;
    s.loop = loop;
    s.PlayOnAwake = playOnAwake;
    return s;
}

struct SoundFixture {
    /// `soundSetting` < 0 builds no save store.
    explicit SoundFixture(int soundSetting = -1) {
        if (soundSetting >= 0) {
            f.engine().prefs().SetInt(SaveData::FIRST_PLAY, 1);
            f.engine().prefs().SetInt("SoundState", soundSetting);
            save = f.Spawn("Save")->AddComponent<SaveData>();
        }
        events = f.Spawn("Round")->AddComponent<GameEvents>();
        ui = f.Spawn("UI")->AddComponent<UI_Manager>();
        node = f.Spawn("Sounds");
        // Authored off, so the manager is created with its content in place.
        node->SetActive(false);
        mixer = node->AddComponent<MixerController>();
        mixer->masterMixer = f.engine().resources().Load<AudioMixer>("audio/MasterMixer");
        manager = node->AddComponent<SoundManager>();
        for (std::string_view name : SoundManager::kRequiredNames)
            manager->soundsArray.push_back(Entry(std::string(name), std::string(name), 0.8f));
        // A looping entry keeps playing until something stops it: a clean view of the fades.
        manager->soundsArray.push_back(Entry("Loop", "Blackhole", 0.5f, true));
        for (const char* clip : {"EnemyDeath1", "EnemyDeath2", "EnemyDeath1"}) {
            auto* src = f.Spawn(std::string("Death ") + clip, node)->AddComponent<AudioSource>();
            src->clip = clip;
            manager->enemyDeathSoundsArray.push_back(src);
        }
        auto* shot = f.Spawn("Shot", node)->AddComponent<AudioSource>();
        shot->clip = "Shot";
        manager->playerShootSound = shot;
        node->SetActive(true);
    }

    AudioSource* Source(std::string_view name) {
        Sounds* s = manager->Find(name);
        return s ? s->Source.get() : nullptr;
    }
    float Db(std::string_view parameter) {
        float db = 1.0f;
        EXPECT_TRUE(mixer->masterMixer->GetFloat(parameter, db));
        return db;
    }
    size_t Voices() { return f.engine().GetSystem<AudioSystem>()->voiceCount(); }

    test::SceneFixture f;
    SaveData* save = nullptr;
    GameEvents* events = nullptr;
    UI_Manager* ui = nullptr;
    Node* node = nullptr;
    MixerController* mixer = nullptr;
    SoundManager* manager = nullptr;
};

TEST(SoundManager, EverySourcePlaysThroughTheEffectsBus) {
    SoundFixture s;
    ASSERT_EQ(s.manager->mixerController.get(), s.mixer);
    std::vector<AudioSource*> all;
    for (const Sounds& e : s.manager->soundsArray) {
        ASSERT_NE(e.Source.get(), nullptr) << e.name;
        EXPECT_EQ(e.Source->node(), s.node);
        EXPECT_EQ(e.Source->clip, e.Clip);
        EXPECT_FLOAT_EQ(e.Source->volume, e.Volume);
        all.push_back(e.Source.get());
    }
    for (const auto& h : s.manager->enemyDeathSoundsArray) all.push_back(h.get());
    all.push_back(s.manager->playerShootSound.get());
    for (AudioSource* src : all) {
        EXPECT_EQ(src->mixer, s.mixer->masterMixer) << src->clip;
        EXPECT_EQ(src->outputGroup, "Effects") << src->clip;
    }
    auto* music = s.f.Spawn("Music")->AddComponent<AudioSource>();
    s.mixer->SetMixer(MixerController::SoundType::ambient, music);
    EXPECT_EQ(music->outputGroup, "Ambient");
    // A value outside the enumeration leaves the source where it was.
    s.mixer->SetMixer(static_cast<MixerController::SoundType>(7), music);
    EXPECT_EQ(music->outputGroup, "Ambient");
}

TEST(SoundManager, PlayOnAwakeEntriesStartWithTheirValues) {
    test::SceneFixture f;
    Node* node = f.Spawn("Sounds");
    node->SetActive(false);
    auto* manager = node->AddComponent<SoundManager>();
    manager->soundsArray.push_back(Entry("Hum", "Blackhole", 0.3f, true, true, 1.5f));
    node->SetActive(true);
    AudioSource* src = manager->soundsArray[0].Source.get();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop);
    EXPECT_FLOAT_EQ(src->pitch, 1.5f);
}

TEST(SoundManager, ATimedPlayHoldsItsVolumeThenFadesOverOneSecondAndStops) {
    SoundFixture s;
    s.f.Frames(2);
    s.events->StartRound();  // timed plays run on game time, frozen until the round starts
    AudioSource* loop = s.Source("Loop");
    s.manager->Play("Loop", 0.2f);
    EXPECT_TRUE(loop->isPlaying());
    s.f.Simulate(0.18f);
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);
    s.f.Simulate(0.52f);  // half a second into the fade
    EXPECT_NEAR(loop->volume, 0.25f, 0.03f);
    EXPECT_TRUE(loop->isPlaying());
    s.f.Simulate(0.6f);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, 0.5f) << "the volume is given back for the next play";
}

TEST(SoundManager, ANewPlayEndsTheEarlierFadeFirst) {
    SoundFixture s;
    s.f.Frames(2);
    s.events->StartRound();  // timed plays run on game time, frozen until the round starts
    AudioSource* loop = s.Source("Loop");
    s.manager->Play("Loop", 0.2f);
    s.f.Simulate(0.7f);  // the first play is fading
    ASSERT_LT(loop->volume, 0.4f);
    s.manager->Play("Loop", 2.0f);
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);
    // Past the moment the first fade would have stopped the source.
    s.f.Simulate(1.0f);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);
    s.f.Simulate(1.5f);  // 2.5 s into the new play: its own fade runs
    EXPECT_LT(loop->volume, 0.5f);
    s.f.Simulate(1.0f);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);

    // An untimed play ends a fade too, and then plays on.
    s.manager->Play("Loop", 0.1f);
    s.f.Simulate(0.5f);
    s.manager->Play("Loop");
    s.f.Simulate(2.0f);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);
}

TEST(SoundManager, HandOfGodSoundsAreSilentUntilFiveSecondsIntoTheRound) {
    SoundFixture s;
    s.f.Frames(2);
    s.events->StartRound();
    s.f.Simulate(3.0f);
    const size_t before = s.Voices();
    s.manager->PlayOneShot("HandOfGodInit");
    s.manager->PlayOneShot("HandOfGodHit");
    EXPECT_EQ(s.Voices(), before);
    // Other one-shots are never held back.
    s.manager->PlayOneShot("Wisp");
    EXPECT_EQ(s.Voices(), before + 1);
    s.f.Simulate(3.0f);
    EXPECT_TRUE(s.manager->canPlayHandOfGod);
    const size_t at6 = s.Voices();
    s.manager->PlayOneShot("HandOfGodInit");
    EXPECT_EQ(s.Voices(), at6 + 1);
    EXPECT_FALSE(s.Source("HandOfGodInit")->isPlaying()) << "a one-shot leaves the own voice";
}

TEST(SoundManager, OnlyTheFirstTwoDeathSourcesPlay) {
    SoundFixture s;
    std::set<AudioSource*> used;
    for (int i = 0; i < 60; ++i) {
        s.manager->PlayEnemyDeathSfx();
        used.insert(s.manager->lastDeathSrc.get());
    }
    EXPECT_EQ(used, (std::set<AudioSource*>{s.manager->enemyDeathSoundsArray[0].get(),
                                            s.manager->enemyDeathSoundsArray[1].get()}));
    const size_t before = s.Voices();
    s.manager->PlayPlayerShootSfx();
    s.f.Frames(6);  // a tenth of a second: the next shot of a rapid fire
    s.manager->PlayPlayerShootSfx();
    EXPECT_EQ(s.Voices(), before + 2) << "shots overlap";
}

TEST(SoundManager, AnUnknownNameIsAContentFaultThatPlaysNothing) {
    SoundFixture s;
    log::ClearCaptured();
    const size_t before = s.Voices();
    s.manager->Play("NoSuchSound", 1.0f);
    s.manager->PlayOneShot("NoSuchSound");
    EXPECT_EQ(s.Voices(), before);
    ASSERT_FALSE(log::RecentErrors().empty());
    EXPECT_NE(log::RecentErrors().back().find("NoSuchSound"), std::string::npos);
}

TEST(MixerController, TheMasterFollowsTheSoundSettingFromTheFirstFrame) {
    SoundFixture off(0);
    off.f.Frames(1);
    EXPECT_FLOAT_EQ(off.Db(MixerController::MasterVolume), -80.0f);
    EXPECT_FLOAT_EQ(off.Db(MixerController::EffectsVolume), -25.0f);
    // Switched on in the settings panel: heard once the panel closes.
    off.save->SaveSettingState(SaveData::Setting::Sound, 1);
    off.f.Frames(2);
    EXPECT_FLOAT_EQ(off.Db(MixerController::MasterVolume), -80.0f);
    off.ui->onSettingsPanelClosed.Raise();
    EXPECT_FLOAT_EQ(off.Db(MixerController::MasterVolume), 0.0f);

    SoundFixture on(1);
    on.f.Frames(1);
    EXPECT_FLOAT_EQ(on.Db(MixerController::MasterVolume), 0.0f);
}

// A button's click is heard: its authored call asks the sound manager for "Click" by name.
TEST(SoundManager, ATapOnAButtonPlaysTheClickItsContentNames) {
    SoundFixture s;
    s.f.engine().SetScreenSize(Vec2(540, 960));
    auto* button = s.f.Spawn("Start")->AddComponent<Button>();
    button->size = Vec2(300, 200);  // centred on the screen
    ReadContext ctx("hud.json");
    ctx.requestNode = [&](const std::string& path, const std::string&,
                          const std::function<std::string(Node*)>& assign) {
        assign(s.f.scene().FindPath(path));
    };
    WidgetCall call;
    ASSERT_TRUE(Codec<WidgetCall>::Read(
        Json::parse(R"({"node": "Sounds", "op": "PlayOneShot", "args": ["Click"]})"), call, ctx));
    EXPECT_EQ(Codec<WidgetCall>::Write(call)["args"], Json::array({"Click"}));
    button->onClickCalls.push_back(call);
    EXPECT_FALSE(Codec<WidgetCall>::Read(
        Json::parse(R"({"node": "Sounds", "op": "PlayOneShot", "args": "Click"})"), call, ctx))
        << "arguments come as an array";

    auto* audio = s.f.engine().GetSystem<AudioSystem>();
    AudioSource* click = s.Source("Click");
    InputState& input = s.f.engine().GetSystem<InputSystem>()->state();
    const Vec2 centre(270, 480);
    input.PushPointerDown(centre);
    s.f.Frames(1);
    EXPECT_EQ(audio->voiceCount(*click), 0u) << "a click needs the finger to lift";
    input.PushPointerUp(centre);
    s.f.Frames(1);
    EXPECT_EQ(audio->voiceCount(*click), 1u);
}

// The game's mixer keeps the bus's −25 dB in play as a level relative to the group above it,
// which makes it up: an effect plays at its own volume, the music under it, and the upgrade
// choice or the sound setting still silence what they silence.
TEST(MixerController, TheEffectsBusDropsToSilenceWhileRestricted) {
    SoundFixture s;
    s.f.Frames(1);
    AudioSource* wisp = s.Source("Wisp");
    const float inPlay = wisp->EffectiveGain();
    EXPECT_FLOAT_EQ(s.Db(MixerController::EffectsVolume), -25.0f);
    EXPECT_NEAR(inPlay, 0.8f, 1e-4f) << "the bus's play level is made up to unity";
    auto* music = s.f.Spawn("Music")->AddComponent<AudioSource>();
    s.mixer->SetMixer(MixerController::SoundType::ambient, music);
    const float musicInPlay = music->EffectiveGain();
    EXPECT_GT(musicInPlay, 0.5f);
    EXPECT_LT(musicInPlay, 1.0f) << "the music sits under the effects";

    s.mixer->RestrictEffects(false);
    EXPECT_FLOAT_EQ(s.Db(MixerController::EffectsVolume), -80.0f);
    EXPECT_FLOAT_EQ(wisp->EffectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(music->EffectiveGain(), musicInPlay) << "the upgrade choice keeps the music";
    s.mixer->RestrictEffects(true);
    EXPECT_NEAR(wisp->EffectiveGain(), inPlay, 1e-6f);
    s.mixer->RestrictMaster(false);
    EXPECT_FLOAT_EQ(wisp->EffectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.0f);
}

}  // namespace
}  // namespace gf
