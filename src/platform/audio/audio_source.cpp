#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mixer", &AudioSource::mixer)
        .Field("outputGroup", &AudioSource::outputGroup)
        .State("isPlaying", &AudioSource::isPlaying)
        .Op("Play", &AudioSource::Play)
        .Op("PlayOneShot", &AudioSource::PlayOneShot)
        .Op("Stop", &AudioSource::Stop);
}
GF_REGISTER(AudioSource)

float AudioSource::EffectiveGain() const {
    const float own = std::clamp(volume, 0.0f, 1.0f);
    return mixer ? own * mixer->GroupGain(outputGroup) : own;
}

// The clip is read when the source comes into the scene, with the level, so that its first
// play in a fight does not stop the frame for the disk.
void AudioSource::LoadClip() const {
    if (clip.empty()) return;
    if (AudioSystem* audio = AudioSystem::Current()) audio->Clip(clip);
}

void AudioSource::OnCreated() {
    LoadClip();
    if (playOnAwake) Play();
}

// Code that adds a source sets its clip after the source was made: it is read here, before the
// source's first frame.
void AudioSource::OnFirstEnabled() {
    LoadClip();
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    if (voice_) audio->Stop(voice_);
    voice_ = audio->Play(*this, false);
}

void AudioSource::PlayOneShot() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Play(*this, true);
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioSystem* audio = AudioSystem::Current()) audio->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = AudioSystem::Current();
    return voice_ && audio && audio->Playing(voice_);
}

void AudioSource::OnDestroyed() {
    Stop();
}

}  // namespace gf
