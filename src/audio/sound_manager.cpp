/*
 * Creates one audio source per named entry, then plays a sound by looking up its entry and acting
 * on that source. OnInstanceCreated has to come first, since the named plays do nothing for an
 * entry without a source. A timed play also starts a routine that waits, fades and stops the
 * source; fades_ keeps that routine with the source's full volume so a later Play can cancel it.
 * Begin applies the saved sound setting and hooks up the events that unlock the gated clips and
 * reapply the setting.
 */
#include "audio/sound_manager.h"

#include <algorithm>

#include "audio/mixer_controller.h"
#include "framework/game_events.h"
#include "framework/save_data.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "ui/ui_manager.h"

namespace gf {

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
    using Timed = void (SoundManager::*)(const std::string&, float);
    using Untimed = void (SoundManager::*)(const std::string&);
    // Play is overloaded, so the casts choose which version each operation binds: "Play" takes a
    // duration, "PlayToEnd" does not.
    t.Field("soundsArray", &SoundManager::soundsArray)
        .State("mixerController", &SoundManager::mixerController)
        .State("canPlayHandOfGod", &SoundManager::canPlayHandOfGod)
        .Field("enemyDeathSoundsArray", &SoundManager::enemyDeathSoundsArray)
        .Field("playerShootSound", &SoundManager::playerShootSound)
        .State("lastDeathSrc", &SoundManager::lastDeathSrc)
        .Op("Play", static_cast<Timed>(&SoundManager::Play))
        .Op("PlayToEnd", static_cast<Untimed>(&SoundManager::Play))
        .Op("PlayOneShot", &SoundManager::PlayOneShot)
        .Op("PlayEnemyDeathSfx", &SoundManager::PlayEnemyDeathSfx)
        .Op("PlayPlayerShootSfx", &SoundManager::PlayPlayerShootSfx);
}
GF_REGISTER(SoundManager)

void SoundManager::OnInstanceCreated() {
    MixerController* mixer = node()->GetComponent<MixerController>();
    mixerController = mixer;
    // The loop needs a reference, as s.Source must land in the stored entry. Routing comes before
    // Play so that a PlayOnAwake sound is already on its bus when it starts.
    for (Sounds& s : soundsArray) {
        // The source is created with its defaults; the entry's values go on before it plays.
        auto* src = node()->AddComponent<AudioSource>();
        src->clip = s.Clip;
        src->volume = s.Volume;
        src->pitch = s.Pitch;
        src->playOnAwake = s.PlayOnAwake;
        src->loop = s.loop;
        s.Source = src;
        if (mixer) mixer->SetMixer(MixerController::SoundType::effect, src);
        if (s.PlayOnAwake) src->Play();
    }
    if (mixer) {
        for (const Handle<AudioSource>& h : enemyDeathSoundsArray)
            mixer->SetMixer(MixerController::SoundType::effect, h.get());
        mixer->SetMixer(MixerController::SoundType::effect, playerShootSound.get());
    }
}

void SoundManager::OnFirstEnabled() {
    StartRoutine(Begin());
}

// The setting is applied before the wait; the listeners are added a frame later, each only if its
// owner exists by then.
Routine SoundManager::Begin() {
    ApplySoundSetting();
    co_await NextFrame{};
    if (GameEvents* events = GameEvents::Existing())
        events->OnFiveSecondsPassed.AddListener(this, [this] { AfterFiveSeconds(); });
    if (UI_Manager* ui = UI_Manager::Existing())
        ui->onSettingsPanelClosed.AddListener(this, [this] { AfterSettingsPanelClosed(); });
}

void SoundManager::ApplySoundSetting() {
    MixerController* mixer = mixerController.get();
    if (!mixer) return;
    // Without the save store (a development scene) the sound reads as on, like a first launch.
    const SaveData* save = SaveData::Existing();
    const int state = save ? save->GetSettingState(SaveData::Setting::Sound) : 1;
    // Only a state of exactly 1 turns the master on; any other value mutes it.
    mixer->RestrictMaster(state == 1);
}

Sounds* SoundManager::Find(std::string_view clipName) {
    for (Sounds& s : soundsArray)
        if (s.name == clipName) return &s;
    log::Error("SoundManager: no sound named \"{}\"", clipName);
    return nullptr;
}

void SoundManager::Play(const std::string& clipName, float duration) {
    Sounds* s = Find(clipName);
    AudioSource* src = s ? s->Source.get() : nullptr;
    if (!src) return;
    // Must run before src->volume is read below: if a source at 0.8 has faded to 0.2, EndFade
    // restores 0.8, and that is what the new Fade records.
    EndFade(src);
    src->Play();
    fades_.push_back({{}, src, src->volume});
    fades_.back().routine = StartRoutine(StopAudio(src, duration));
}

void SoundManager::Play(const std::string& clipName) {
    Sounds* s = Find(clipName);
    AudioSource* src = s ? s->Source.get() : nullptr;
    if (!src) return;
    EndFade(src);
    src->Play();
}

void SoundManager::PlayOneShot(const std::string& clipName) {
    if (!canPlayHandOfGod &&
        (clipName == HandOfGodHitClipName || clipName == HandOfGodInitClipName))
        return;
    Sounds* s = Find(clipName);
    if (AudioSource* src = s ? s->Source.get() : nullptr) src->PlayOneShot();
}

void SoundManager::EndFade(AudioSource* src) {
    auto it = std::find_if(fades_.begin(), fades_.end(),
                           [src](const Fade& f) { return f.source.get() == src; });
    if (it == fades_.end()) return;
    // Stopping the routine first keeps it from lowering the volume again after the restore.
    StopRoutine(it->routine);
    src->volume = it->volume;
    fades_.erase(it);
}

Routine SoundManager::StopAudio(Handle<AudioSource> src, float duration) {
    co_await WaitSeconds{duration};
    AudioSource* s = src.get();
    if (!s) co_return;
    const float v = s->volume;
    float t = 0.0f;
    // With v at 0.8, t = 0.25 gives 0.6. The source may be destroyed during a wait, so the handle
    // is read again after each one.
    while (t <= kFadeSeconds) {
        if (!(s = src.get())) co_return;
        s->volume = v * (1.0f - std::clamp(t / kFadeSeconds, 0.0f, 1.0f));
        t += time().deltaTime;
        co_await NextFrame{};
    }
    if (!(s = src.get())) co_return;
    s->Stop();
    // Restored only after Stop, so the next play starts at full volume without the faded sound
    // jumping back up.
    s->volume = v;
    std::erase_if(fades_, [s](const Fade& f) { return f.source.get() == s; });
}

void SoundManager::PlayEnemyDeathSfx() {
    const int used = static_cast<int>(std::min<size_t>(enemyDeathSoundsArray.size(), 2));
    if (used == 0) return;
    // The result is used as an index, so the upper bound has to be exclusive: two or more sources
    // give 0 or 1, a single one gives 0.
    lastDeathSrc = enemyDeathSoundsArray[static_cast<size_t>(random().Range(0, used))];
    if (AudioSource* src = lastDeathSrc.get()) src->PlayOneShot();
}

void SoundManager::PlayPlayerShootSfx() {
    if (AudioSource* src = playerShootSound.get()) src->PlayOneShot();
}

}  // namespace gf
