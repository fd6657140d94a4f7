// The sound device behind OpenAL Soft: voices that play clips' buffers with a gain and a pitch.
// With no device (headless, or no sound card) every call still works and voices only keep
// time, so the game plays on silently and isPlaying stays truthful.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gf {

struct AudioClip;

class AudioDevice {
public:
    /// Opens the default output; `open()` is false (with `error` set) when there is none.
    static std::unique_ptr<AudioDevice> OpenDefault(std::string& error);
    /// A device that plays nothing.
    static std::unique_ptr<AudioDevice> Silent();
    virtual ~AudioDevice() = default;

    virtual bool open() const = 0;
    /// Starts `clip`; returns a voice handle (never 0).
    virtual uint64_t Start(const AudioClip& clip, float gain, float pitch, bool loop) = 0;
    virtual void Update(uint64_t voice, float gain, float pitch) = 0;
    virtual void StopVoice(uint64_t voice) = 0;
    /// Still sounding (advances a silent device's clock by `elapsed` seconds first).
    virtual bool Playing(uint64_t voice, float elapsed) = 0;
};

}  // namespace gf
