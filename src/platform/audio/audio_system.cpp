/*
 * Connects audio sources to the device: it finds and caches clips by name, starts voices and keeps
 * a list of those playing. Play and Stop change the device and the list together, while Render,
 * once per frame, drops voices that ended or lost their source and sends current gain and pitch to
 * the rest. Queries read only the list, so a voice that has just ended still counts until the next
 * Render. Without a usable output a silent device takes over, and the same path runs unchanged.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/voice_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/log/log.h"

namespace gf {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
#ifdef GF_SOUNDS_DIR
    // Folder order is search order: a sound here hides one of the same name in the content folder.
    folders_.push_back(GF_SOUNDS_DIR);
#endif
    folders_.push_back(engine.settings().contentDir + "/sounds");
    if (!engine.settings().headless) {
        std::string error;
        device_ = AudioDevice::OpenDefault(error);
        if (!device_) log::Info("audio: {}; the game plays on without sound", error);
    }
    // From here on `device_` is never null, which the other methods rely on when they call it
    // unchecked.
    if (!device_) device_ = AudioDevice::Silent();
    // As many as a device can sound at once: a burst of new sounds takes no memory mid-fight.
    voices_.reserve(VoiceTable<uint64_t>::kVoices);
}

// Defined here because the header only forward-declares the device and clip types, and unique_ptr
// needs them complete to delete them.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::deviceOpen() const {
    return device_->open();
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

// The map owns each clip through a pointer, so its address stays the same as more are added; the
// OpenAL device uses that address as its buffer key.
const AudioClip* AudioSystem::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    std::string error = "sound \"" + name + "\": no " + name + ".wav in " + folders_.front();
    for (const std::string& folder : folders_) {
        const std::string file = folder + "/" + name + ".wav";
        if (!std::filesystem::exists(file)) continue;
        auto loaded = std::make_unique<AudioClip>();
        loaded->name = name;
        if (LoadWavClip(file, *loaded, error)) clip = std::move(loaded);
        // The first existing file decides, even if it fails to load; later folders are not tried.
        break;
    }
    if (!clip) log::Error("{}", error);
    // Taken before the move below, which leaves `clip` empty.
    const AudioClip* result = clip.get();
    clips_.emplace(name, std::move(clip));  // a failure is remembered too, and logged once
    return result;
}

uint64_t AudioSystem::Play(AudioSource& source, bool oneShot) {
    const AudioClip* clip = source.clip.empty() ? nullptr : Clip(source.clip);
    if (!clip) return 0;
    const double now = engine_.time().unscaledTime;
    // The same sound started again a few milliseconds later (a volley's hits) is heard as the
    // same sound, only louder: it would stack toward clipping and tell the ear nothing more.
    if (oneShot && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
            // Only one-shots that were really started count. With starts at 0, 0.03 and 0.05 s,
            // the second is dropped and the third plays, being 0.05 s after the first.
            return v.oneShot && v.source.get() == &source && now - v.started < kRetriggerSeconds;
        }))
        return 0;
    // A one-shot never loops, whatever the source says, since the source keeps no handle to stop
    // it with. If the device has no free slot the id is kNone; it is listed all the same, and the
    // next Render removes it because the device does not find it.
    const uint64_t id =
        device_->Start(*clip, source.EffectiveGain(), source.pitch, source.loop && !oneShot);
    voices_.push_back({id, Handle<AudioSource>(&source), oneShot, now});
    return id;
}

void AudioSystem::Stop(uint64_t voice) {
    device_->StopVoice(voice);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

size_t AudioSystem::voiceCount(const AudioSource& source) const {
    return static_cast<size_t>(std::count_if(
        voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.get() == &source; }));
}

bool AudioSystem::Playing(uint64_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void AudioSystem::Render(Engine& engine) {
    // Unscaled time keeps silent voices in step with real playback when game time is slowed or
    // stopped.
    const float elapsed = engine.time().unscaledDeltaTime;
    std::erase_if(voices_, [&](const Voice& v) {
        AudioSource* source = v.source.get();
        if (!source) {
            device_->StopVoice(v.id);
            return true;
        }
        // Must run exactly once per voice and frame, as it advances the silent device's clock. It
        // comes before Update because it releases a finished voice.
        if (!device_->Playing(v.id, elapsed)) return true;
        device_->Update(v.id, source->EffectiveGain(), source->pitch);
        return false;
    });
}

GF_REGISTER_SYSTEM(AudioSystem, system_order::kAudio,
                   [](Engine& e) { return std::make_unique<AudioSystem>(e); })

}  // namespace gf
