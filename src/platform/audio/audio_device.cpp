#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace gf {
namespace {

class SilentDevice final : public AudioDevice {
public:
    bool open() const override { return false; }
    uint64_t Start(const AudioClip& clip, float, float pitch, bool loop) override {
        voices_[next_] = {clip.length(), 0.0f, pitch, loop};
        return next_++;
    }
    void Update(uint64_t voice, float, float pitch) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
    }
    void StopVoice(uint64_t voice) override { voices_.erase(voice); }
    bool Playing(uint64_t voice, float elapsed) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        Voice& v = it->second;
        v.position += elapsed * v.pitch;
        if (v.loop || v.position < v.length) return true;
        voices_.erase(it);
        return false;
    }

private:
    struct Voice {
        float length, position, pitch;
        bool loop;
    };
    std::map<uint64_t, Voice> voices_;
    uint64_t next_ = 1;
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
    ~OpenAlDevice() override {
        for (auto& [id, source] : voices_) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        if (context_) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }
    bool open() const override { return device_ && context_; }

    uint64_t Start(const AudioClip& clip, float gain, float pitch, bool loop) override {
        const uint64_t id = next_++;
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return id;  // out of voices: this one stays silent
        alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // A mixer group may lift a source above unity (up to +20 dB); OpenAL would clamp at 1.
        alSourcef(source, AL_MAX_GAIN, kMaxGain);
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
        alSourcePlay(source);
        voices_[id] = source;
        return id;
    }
    void Update(uint64_t voice, float gain, float pitch) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            alSourcef(it->second, AL_GAIN, gain);
            alSourcef(it->second, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
        }
    }
    void StopVoice(uint64_t voice) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            alSourceStop(it->second);
            alDeleteSources(1, &it->second);
            voices_.erase(it);
        }
    }
    bool Playing(uint64_t voice, float) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_INITIAL) return true;
        alDeleteSources(1, &it->second);
        voices_.erase(it);
        return false;
    }

private:
    ALuint Buffer(const AudioClip& clip) {
        if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        buffers_[&clip] = buffer;
        return buffer;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<const AudioClip*, ALuint> buffers_;  // clips live as long as the audio system
    std::map<uint64_t, ALuint> voices_;
    uint64_t next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(std::string& error) {
    auto device = std::make_unique<OpenAlDevice>();
    if (!device->Open(error)) return nullptr;
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::Silent() {
    return std::make_unique<SilentDevice>();
}

}  // namespace gf
