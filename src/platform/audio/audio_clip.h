// A sound clip: 16-bit PCM samples read from a WAV file (any format SDL reads: 8/16/32-bit,
// float, mono or stereo), kept in the clip's own rate and channel count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gf {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    /// Seconds at pitch 1.
    float length() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<float>(samples.size()) / (channels * sampleRate)
                   : 0.0f;
    }
};

/// Reads `file`; false with `error` naming it when it is missing or not a WAV file.
bool LoadWavClip(const std::string& file, AudioClip& out, std::string& error);

}  // namespace gf
