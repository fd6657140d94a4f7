/*
 * Loads a WAV through SDL as 16-bit samples in native byte order, at the file's own rate. `out` is
 * written only after the last step that can fail, so a false return leaves it untouched.
 */
#include "platform/audio/audio_clip.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace gf {

bool LoadWavClip(const std::string& file, AudioClip& out, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &data, &length)) {
        error = file + ": " + SDL_GetError();
        return false;
    }
    // More than two channels are mixed down to stereo.
    const int channels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), format.freq) < 0) {
        error = file + ": cannot convert its samples (" + SDL_GetError() + ")";
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer needs room for growth: 1000 bytes with a `len_mult` of
    // 2 get 2000.
    std::vector<Uint8> buffer(static_cast<size_t>(length) *
                              static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = file + ": cannot convert its samples (" + SDL_GetError() + ")";
        return false;
    }
    // `len_cvt` holds the converted size only once a conversion has run.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    out.sampleRate = format.freq;
    out.channels = channels;
    out.samples.resize(bytes / sizeof(int16_t));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(int16_t));
    return true;
}

}  // namespace gf
