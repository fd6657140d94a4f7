// sound_synth: writes the game's sound effects and its looping music as 16-bit WAV files.
//
//   sound_synth OUTPUT_FOLDER
//
// Every sound is made from oscillators, noise and envelopes with a fixed seed, so the build
// writes the same bytes every time and the repository holds no audio. Effects are short and
// punchy, peaking near -3 dBFS; the shot is kept quieter and shorter so that rapid fire never
// drowns the rest of the mix. The game is heard through a phone's speaker, which gives next to
// nothing below about 300 Hz: every low sound (thumps, booms, the bass) carries harmonics or a
// crack above that, so that it is still heard there. docs/effects-audio.md has their levels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
/// Below these the phone's speaker gives nothing (the effects), or the music's kick and bass only
/// take headroom.
constexpr float kEffectsHighPassHz = 120.0f;
constexpr float kMusicHighPassHz = 70.0f;

using Samples = std::vector<float>;

/// A small deterministic noise source (xorshift), so every build writes identical files.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

Samples Make(float seconds, const std::function<float(float t, float u)>& f) {
    const int n = static_cast<int>(seconds * kRate);
    Samples s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s[i] = f(static_cast<float>(i) / kRate, static_cast<float>(i) / n);
    return s;
}

/// Attack then exponential decay.
float Env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Square(float phase) {
    return std::sin(phase) >= 0.0f ? 1.0f : -1.0f;
}
float Tri(float phase) {
    return 2.0f / kPi * std::asin(std::sin(phase));
}
/// Soft saturation normalised to ±1: adds the odd harmonics that let a low tone through a
/// small speaker.
float Drive(float x, float k) {
    return std::tanh(k * x) / std::tanh(k);
}

/// Phase of a sweep from f0 to f1 Hz over `length` seconds, exponential, at time t.
float SweepPhase(float t, float f0, float f1, float length) {
    const float k = std::log(f1 / f0) / length;
    return 2.0f * kPi * f0 * (std::exp(k * t) - 1.0f) / k;
}

/// A second-order Butterworth high-pass over each of `channels` interleaved channels. What a
/// phone's speaker cannot play would only take headroom from what it can: the peaks of a low
/// thump sit there while the ear (and the loudness meter) hears the rest.
void HighPass(Samples& s, float hz, int channels) {
    const float w = 2.0f * kPi * hz / kRate;
    const float alpha = std::sin(w) / std::sqrt(2.0f);
    const float c = std::cos(w);
    const float a0 = 1.0f + alpha;
    const float b0 = (1.0f + c) / 2.0f / a0, b1 = -(1.0f + c) / a0, b2 = b0;
    const float a1 = -2.0f * c / a0, a2 = (1.0f - alpha) / a0;
    for (int ch = 0; ch < channels; ++ch) {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = static_cast<size_t>(ch); i < s.size(); i += static_cast<size_t>(channels)) {
            const float x = s[i];
            const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            s[i] = y;
        }
    }
}

/// Fades both ends, then scales the whole to `peakDb`: the peak is the one asked for even when
/// the fade falls on the loudest samples.
void Normalise(Samples& s, float peakDb) {
    // A few milliseconds of fade at both ends: no clicks when a sound starts or is cut.
    const int fade = std::min<int>(static_cast<int>(s.size() / 4), kRate / 400);
    for (int i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& v : s) v *= gain;
}

bool WriteWav(const std::filesystem::path& file, const Samples& s, int channels) {
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(kRate);
    u32(kRate * 2 * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float v : s) {
        const auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        std::fwrite(&q, 2, 1, f);
    }
    return std::fclose(f) == 0;
}

// --- the effects
// ----------------------------------------------------------------------------------

Samples Shot() {
    Noise n(11);
    return Make(0.2f, [&](float t, float) {
        const float body = Square(SweepPhase(t, 1100.0f, 260.0f, 0.2f)) * 0.5f;
        return (body + n.Next() * 0.6f) * Env(t, 0.001f, 0.06f);
    });
}

Samples Hit() {
    Noise n(23);
    return Make(0.22f, [&](float t, float) {
        // A thump driven into harmonics, under a short crack of noise: a slap a phone can play.
        const float thump = Drive(std::sin(SweepPhase(t, 520.0f, 160.0f, 0.22f)), 2.5f);
        return (thump * 0.8f + n.Next() * 0.7f * Env(t, 0.001f, 0.02f)) * Env(t, 0.001f, 0.07f);
    });
}

Samples Death(float pitch, uint32_t seed) {
    Noise n(seed);
    float lowpass = 0.0f;
    return Make(0.6f, [&](float t, float u) {
        lowpass += (n.Next() - lowpass) * (0.25f * (1.0f - u) + 0.02f);
        const float drop = Tri(SweepPhase(t, 640.0f * pitch, 140.0f * pitch, 0.6f));
        return (drop * 0.6f + lowpass * 1.4f) * Env(t, 0.002f, 0.2f);
    });
}

Samples Pickup() {
    return Make(0.22f, [](float t, float) {
        const float f = t < 0.07f ? 988.0f : 1319.0f;  // B5 then E6: a bright "ding-ding"
        const float local = t < 0.07f ? t : t - 0.07f;
        return (std::sin(2 * kPi * f * t) + 0.3f * Square(2 * kPi * f * t)) *
               Env(local, 0.002f, 0.06f);
    });
}

Samples Arpeggio(const std::vector<float>& notes, float step, float tail, float bright) {
    const float length = step * notes.size() + tail;
    return Make(length, [&](float t, float) {
        float v = 0.0f;
        for (size_t i = 0; i < notes.size(); ++i) {
            const float start = step * i;
            if (t < start) break;
            const float local = t - start;
            const float ph = 2 * kPi * notes[i] * t;
            v += (std::sin(ph) + bright * Tri(ph * 2.0f)) * Env(local, 0.004f, 0.18f);
        }
        return v;
    });
}

Samples LevelUp() {
    return Arpeggio({523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f}, 0.07f, 0.35f, 0.35f);
}

Samples Click() {
    return Make(0.05f, [](float t, float) {
        return std::sin(2 * kPi * 1400.0f * t) * Env(t, 0.0005f, 0.01f);
    });
}

Samples HandOfGodInit() {
    Noise n(41);
    return Make(0.9f, [&](float t, float u) {
        const float swell = std::sin(SweepPhase(t, 110.0f, 440.0f, 0.9f)) +
                            0.5f * std::sin(SweepPhase(t, 165.0f, 660.0f, 0.9f));
        return (swell + 0.2f * n.Next()) * std::sin(kPi * u) * 0.8f;
    });
}

Samples HandOfGodHit() {
    Noise n(43);
    float lp = 0.0f;
    return Make(0.7f, [&](float t, float) {
        lp += (n.Next() - lp) * 0.08f;
        const float boom = Drive(std::sin(SweepPhase(t, 140.0f, 50.0f, 0.7f)), 4.0f);
        const float crack = n.Next() * Env(t, 0.001f, 0.04f);
        return (boom + lp * 2.5f + crack) * Env(t, 0.002f, 0.2f);
    });
}

Samples WhirlWind() {
    Noise n(47);
    float band = 0.0f, prev = 0.0f;
    return Make(1.5f, [&](float t, float u) {
        // Noise through a resonance that sweeps up and down: the whoosh of a spin.
        const float centre = 0.05f + 0.04f * std::sin(2 * kPi * 3.0f * t);
        const float x = n.Next();
        band += (x - band) * centre;
        const float hp = band - prev;
        prev = band;
        return (band * 1.5f + hp * 4.0f) * std::sin(kPi * u);
    });
}

Samples DamageReturn() {
    return Make(0.35f, [](float t, float) {
        const float ph = SweepPhase(t, 600.0f, 1500.0f, 0.35f);
        return (std::sin(ph) + 0.4f * std::sin(ph * 1.5f)) * Env(t, 0.003f, 0.1f);
    });
}

Samples Slam() {
    Noise n(53);
    return Make(0.3f, [&](float t, float) {
        return (Drive(std::sin(SweepPhase(t, 180.0f, 60.0f, 0.3f)), 4.0f) * 1.2f +
                n.Next() * Env(t, 0.001f, 0.03f)) *
               Env(t, 0.001f, 0.09f);
    });
}

Samples Blackhole() {
    return Make(2.0f, [](float t, float u) {
        const float wobble = 1.0f + 0.08f * std::sin(2 * kPi * 5.0f * t);
        const float ph = 2 * kPi * 55.0f * wobble * t;
        return (Drive(std::sin(ph), 3.0f) + 0.5f * Tri(ph * 2.01f) + 0.4f * std::sin(ph * 5.0f)) *
               std::min(1.0f, u * 8.0f) * std::min(1.0f, (1.0f - u) * 6.0f);
    });
}

Samples Wisp() {
    return Make(0.5f, [](float t, float) {
        const float vib = 1.0f + 0.02f * std::sin(2 * kPi * 9.0f * t);
        return (std::sin(2 * kPi * 1760.0f * vib * t) + 0.5f * std::sin(2 * kPi * 2637.0f * t)) *
               Env(t, 0.03f, 0.15f);
    });
}

Samples GunPowderInit() {
    Noise n(59);
    return Make(0.4f, [&](float t, float u) {
        const float fizz = n.Next() * (0.3f + 0.7f * u);
        return (fizz + 0.4f * Square(SweepPhase(t, 200.0f, 800.0f, 0.4f))) *
               std::min(1.0f, (1.0f - u) * 10.0f) * 0.7f;
    });
}

Samples GunPowderHit() {
    Noise n(61);
    return Make(0.18f, [&](float t, float) {
        return (n.Next() * 0.9f + Drive(std::sin(SweepPhase(t, 260.0f, 90.0f, 0.18f)), 3.0f)) *
               Env(t, 0.001f, 0.04f);
    });
}

// --- the music
// -------------------------------------------------------------------------------------

/// Eight bars at 128 beats a minute: bass, a plucked arpeggio, kick and hats; stereo, and the
/// last sample flows into the first so the loop has no seam.
Samples Music() {
    constexpr float kBpm = 128.0f;
    constexpr float kBeat = 60.0f / kBpm;
    constexpr int kBars = 8;
    const float length = kBeat * 4 * kBars;
    // A minor: Am F C G, twice.
    const float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};
    const float thirds[4] = {1.1892f, 1.2599f, 1.2599f, 1.2599f};
    Noise n(71);
    const int frames = static_cast<int>(length * kRate);
    Samples out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float beat = t / kBeat;
        const int bar = static_cast<int>(beat / 4) % 4;
        const float inBeat = std::fmod(beat, 1.0f) * kBeat;
        const float eighth = std::fmod(beat * 2.0f, 1.0f) * kBeat * 0.5f;
        const int step = static_cast<int>(beat * 4.0f) % 8;
        const float root = roots[bar];

        const float kick =
            std::sin(2 * kPi *
                     (50.0f * inBeat + 60.0f * (1.0f - std::exp(-inBeat * 30.0f)) / 30.0f)) *
            Env(inBeat, 0.001f, 0.12f);
        const float hat = n.Next() * Env(eighth, 0.001f, 0.012f) *
                          (static_cast<int>(beat * 2.0f) % 2 ? 0.35f : 0.15f);
        // The bass carries its octave and the kick a click: both are heard on a phone.
        const float bass = (Tri(2 * kPi * root * t) + 0.35f * Tri(4 * kPi * root * t)) *
                           Env(eighth, 0.005f, 0.18f);
        const float click = n.Next() * Env(inBeat, 0.0005f, 0.004f);
        const float chord[4] = {root * 2.0f, root * 2.0f * thirds[bar], root * 3.0f, root * 4.0f};
        const float pluckT = std::fmod(beat * 4.0f, 1.0f) * kBeat * 0.25f;
        const float note = chord[(step * 3) % 4];
        const float pluck = (std::sin(2 * kPi * note * t) + 0.3f * Square(2 * kPi * note * t)) *
                            Env(pluckT, 0.002f, 0.07f);
        const float pan = 0.5f + 0.3f * std::sin(2 * kPi * t / (kBeat * 8));

        // Weighted toward the pluck and the hats: a phone plays those, not the kick's body.
        const float centre = kick * 0.2f + click * 0.3f + bass * 0.3f;
        out[2 * i] = centre + hat * 0.6f + pluck * 0.4f * (1.0f - pan);
        out[2 * i + 1] = centre + hat * 0.4f + pluck * 0.4f * pan;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_synth OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    struct Effect {
        const char* name;
        std::function<Samples()> make;
        float peakDb;
    };
    const std::vector<Effect> effects = {
        {"Shot", Shot, -6.0f},
        {"Hit", Hit, -3.0f},
        {"EnemyDeath1", [] { return Death(1.0f, 31); }, -3.0f},
        {"EnemyDeath2", [] { return Death(0.8f, 37); }, -3.0f},
        {"Pickup", Pickup, -5.0f},
        {"LevelUp", LevelUp, -3.0f},
        {"Click", Click, -6.0f},
        {"HandOfGodInit", HandOfGodInit, -3.0f},
        {"HandOfGodHit", HandOfGodHit, -2.0f},
        {"WhirlWind", WhirlWind, -4.0f},
        {"DamageReturn", DamageReturn, -4.0f},
        {"Slam", Slam, -3.0f},
        {"Blackhole", Blackhole, -4.0f},
        {"Wisp", Wisp, -6.0f},
        {"GunPowderInit", GunPowderInit, -4.0f},
        {"GunPowderHit", GunPowderHit, -4.0f},
    };
    int failures = 0;
    for (const Effect& e : effects) {
        Samples s = e.make();
        HighPass(s, kEffectsHighPassHz, 1);
        Normalise(s, e.peakDb);
        if (!WriteWav(folder / (std::string(e.name) + ".wav"), s, 1)) {
            std::fprintf(stderr, "sound_synth: cannot write %s.wav in %s\n", e.name,
                         folder.string().c_str());
            ++failures;
        }
    }
    Samples music = Music();
    HighPass(music, kMusicHighPassHz, 2);
    float peak = 0.0f;
    for (float v : music) peak = std::max(peak, std::abs(v));
    // Written near full scale like the effects; the mixer's ambient group sets it under them.
    for (float& v : music) v *= 0.7f / peak;
    if (!WriteWav(folder / "Music.wav", music, 2)) {
        std::fprintf(stderr, "sound_synth: cannot write Music.wav in %s\n",
                     folder.string().c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
