/*
 * Implements the two audio devices behind one interface: one plays clips through OpenAL, the other
 * makes no sound and only counts playing time. Both keep their voices in a fixed table, so a start
 * claims a slot, and later calls find it by handle and do nothing once that handle is stale. A
 * finished voice gives its slot back only when Playing is asked about it or StopVoice ends it, so
 * the owner has to keep polling. The OpenAL device also keeps one buffer per clip and shares it
 * between voices.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice_table.h"

namespace gf {
namespace {

class SilentDevice final : public AudioDevice {
public:
    bool open() const override { return false; }
    uint64_t Start(const AudioClip& clip, float, float pitch, bool loop) override {
        uint64_t handle = 0;
        // The whole voice is overwritten because a claimed slot still holds the position of its
        // previous sound. With no free slot nothing is stored and the handle is kNone.
        if (Voice* v = voices_.Claim(handle)) *v = {clip.length(), 0.0f, pitch, loop};
        return handle;
    }
    void Update(uint64_t voice, float, float pitch) override {
        if (Voice* v = voices_.Find(voice)) v->pitch = pitch;
    }
    void StopVoice(uint64_t voice) override { voices_.Release(voice); }
    // Every call moves the clock, so this must be called once per voice and frame. A 1 s clip at
    // pitch 2 polled every 0.25 s reaches 0.5, then 1.0, and ends on the second call. A looping
    // voice ends only through StopVoice.
    bool Playing(uint64_t voice, float elapsed) override {
        Voice* v = voices_.Find(voice);
        if (!v) return false;
        v->position += elapsed * v->pitch;
        if (v->loop || v->position < v->length) return true;
        voices_.Release(voice);
        return false;
    }

private:
    struct Voice {
        float length, position, pitch;
        bool loop;
    };
    VoiceTable<Voice> voices_;
};

class OpenAlDevice final : public AudioDevice {
public:
    static constexpr float kMaxGain = 10.0f;
    bool Open(std::string& error) {
        device_ = alcOpenDevice(nullptr);
        if (!device_) return error = "no sound device could be opened", false;
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            error = "the sound device has no usable context";
            return false;
        }
        return true;
    }
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. Slots that never played hold 0 and are skipped. This also cleans up after an Open
    // that failed halfway, hence the null checks.
    ~OpenAlDevice() override {
        voices_.ForEachSlot([](ALuint& source) {
            if (!source) return;
            alSourceStop(source);
            alDeleteSources(1, &source);
        });
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        if (context_) {
            // A context must not be current when it is destroyed.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }
    bool open() const override { return device_ && context_; }

    uint64_t Start(const AudioClip& clip, float gain, float pitch, bool loop) override {
        uint64_t handle = 0;
        ALuint* slot = voices_.Claim(handle);
        if (!slot) return handle;  // every voice sounds: this one stays silent
        // A slot keeps its source from play to play: no source is made or freed per sound.
        if (!*slot) {
            alGenSources(1, slot);
            // Zeroing the slot makes the next claim try to create a source again, and releasing
            // the handle keeps the slot from staying occupied by a sound that never started.
            if (alGetError() != AL_NO_ERROR) {
                *slot = 0;
                voices_.Release(handle);
                return VoiceTable<ALuint>::kNone;  // the device has no more sources
            }
            // Placed relative to the listener at distance zero, the source is neither panned nor
            // attenuated.
            alSourcei(*slot, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(*slot, AL_POSITION, 0.0f, 0.0f, 0.0f);
            // A mixer group may lift a source above unity (up to +20 dB); OpenAL would clamp
            // at 1.
            alSourcef(*slot, AL_MAX_GAIN, kMaxGain);
        }
        const ALuint source = *slot;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, gain);
        // OpenAL accepts only a positive pitch, so zero, negative and NaN values all become 0.01.
        alSourcef(source, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
        alSourcePlay(source);
        return handle;
    }
    void Update(uint64_t voice, float gain, float pitch) override {
        if (const ALuint* source = voices_.Find(voice)) {
            alSourcef(*source, AL_GAIN, gain);
            alSourcef(*source, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
        }
    }
    void StopVoice(uint64_t voice) override {
        if (const ALuint* source = voices_.Find(voice)) {
            alSourceStop(*source);
            voices_.Release(voice);
        }
    }
    bool Playing(uint64_t voice, float) override {
        const ALuint* source = voices_.Find(voice);
        if (!source) return false;
        // Starting from AL_STOPPED means a query that writes nothing ends the voice instead of
        // leaving it sounding forever.
        ALint state = AL_STOPPED;
        alGetSourcei(*source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_INITIAL) return true;
        voices_.Release(voice);
        return false;
    }

private:
    // Uploads a clip on its first play and reuses the buffer afterwards. The key is the clip's
    // address, so a clip must neither move nor change its samples once played.
    ALuint Buffer(const AudioClip& clip) {
        if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes over all channels: one second of stereo at 44100 Hz is 88200
        // samples, or 176400 bytes.
        alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        buffers_[&clip] = buffer;
        return buffer;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<const AudioClip*, ALuint> buffers_;  // clips live as long as the audio system
    VoiceTable<ALuint> voices_;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(std::string& error) {
    auto device = std::make_unique<OpenAlDevice>();
    // Returning nullptr destroys the half-opened device, whose destructor closes what Open had
    // acquired.
    if (!device->Open(error)) return nullptr;
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::Silent() {
    return std::make_unique<SilentDevice>();
}

}  // namespace gf
