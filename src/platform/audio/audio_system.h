// The audio facility: the device, the clips by name, and every voice that plays. Opens the
// default sound device unless the run is headless; with no device it logs one line and the
// game plays on silently. Clips are WAV files named after the sound, looked up in the sounds
// folder that the build synthesises (see docs/rendering.md), then in content/sounds/.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/scene/object.h"

namespace gf {

class Engine;
class AudioDevice;
class AudioSource;
struct AudioClip;

class AudioSystem final : public FrameSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    const char* name() const override { return "audio"; }
    /// Follows volumes and the mixer, and lets finished voices go.
    void Render(Engine& engine) override;

    bool deviceOpen() const;
    /// The clip of a sound name, loaded once; nullptr (logged once) when it cannot be read.
    const AudioClip* Clip(const std::string& name);

    /// Seconds of real time within which a second one-shot of the same source is dropped.
    static constexpr double kRetriggerSeconds = 0.04;
    /// Starts a voice of `source`; a one-shot of a source that started one less than
    /// kRetriggerSeconds ago is dropped (returns 0).
    uint64_t Play(AudioSource& source, bool oneShot);
    void Stop(uint64_t voice);
    bool Playing(uint64_t voice) const;
    size_t voiceCount() const { return voices_.size(); }
    /// The voices of `source` sounding now, its own and its one-shots.
    size_t voiceCount(const AudioSource& source) const;

    static AudioSystem* Current();

private:
    struct Voice {
        uint64_t id;
        Handle<AudioSource> source;
        bool oneShot;
        /// Real time it started at.
        double started;
    };

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<std::string> folders_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::vector<Voice> voices_;
};

}  // namespace gf
