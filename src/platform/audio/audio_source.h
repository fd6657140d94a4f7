// A sound emitter on a node: a clip (a sound name, content WAV "NAME.wav"), volume 0..1,
// pitch (playback speed, 1 is as recorded), loop, and the mixer group it plays through.
// Play restarts the source's own voice; PlayOneShot layers a fire-and-forget copy on top (shots
// that overlap); Stop silences the own voice. Sources are heard without position (a phone game
// seen from above), and stop when the component goes.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
class AudioMixer;

class AudioSource final : public Component {
    GF_TYPE(AudioSource)

public:
    static void Describe(TypeBuilder<AudioSource>& t);

    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    /// Shared, owned by the resources; nullptr plays at the source's own volume.
    AudioMixer* mixer = nullptr;
    /// A group of `mixer` ("Effects"); empty is the mixer's top.
    std::string outputGroup;

    void Play();
    void PlayOneShot();
    void Stop();
    bool isPlaying() const;

    void OnCreated() override;
    void OnFirstEnabled() override;
    void OnDisabled() override { Stop(); }
    void OnDestroyed() override;

    /// Linear gain this source plays at now: volume × the mixer group's gain.
    float EffectiveGain() const;

private:
    void LoadClip() const;

    uint64_t voice_ = 0;  // the AudioSystem's voice of Play, 0 for none
};

}  // namespace gf
