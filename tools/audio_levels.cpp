// audio_levels: measures WAV files the way a mix is judged, with libebur128 for the loudness.
//
//   audio_levels [--peak LO HI] [--lufs LO HI] FILE_OR_FOLDER...
//
// A folder stands for every .wav file in it, in name order.
// Prints one line per file: length, sample peak (dBFS), true peak (dBTP), integrated loudness
// (LUFS), the loudest momentary loudness (LUFS, 400 ms window) and the number of clipped
// samples (at or beyond full scale). With --peak or --lufs every file must fall inside the
// range (inclusive) or the run exits with 1 and says which figure missed. Reads 16-, 24- and
// 32-bit integer and 32-bit float PCM, plain or extensible, as OpenAL Soft's wave writer and
// the sound synthesiser write them.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, full scale ±1
};

uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool ReadWav(const std::string& file, Wav& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = file + ": cannot be read", false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return error = file + ": not a RIFF WAVE file", false;
    int format = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + size > bytes.size())
                return error = file + ": fmt: chunk too short", false;
            format = U16(chunk + 8);
            out.channels = U16(chunk + 10);
            out.rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE) {
                if (size < 40) return error = file + ": fmt: extensible chunk too short", false;
                format = U16(chunk + 32);  // the sub-format GUID starts with the plain tag
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A writer that was cut off leaves the size unwritten: the samples run to the end.
            if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
            if (!out.channels || !out.rate)
                return error = file + ": data: comes before its fmt chunk", false;
            const unsigned char* p = bytes.data() + body;
            const size_t width = static_cast<size_t>(bits) / 8;
            if (!(format == 1 && (bits == 16 || bits == 24 || bits == 32)) &&
                !(format == 3 && bits == 32))
                return error = file + ": fmt: format " + std::to_string(format) + " with " +
                               std::to_string(bits) + " bits is not read",
                       false;
            const size_t n = size / width;
            out.samples.resize(n);
            for (size_t i = 0; i < n; ++i, p += width) {
                if (format == 3) {
                    float f;
                    std::memcpy(&f, p, 4);
                    out.samples[i] = f;
                } else if (bits == 16) {
                    out.samples[i] = static_cast<int16_t>(U16(p)) / 32768.0f;
                } else if (bits == 24) {
                    const uint32_t raw = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
                    out.samples[i] = static_cast<int32_t>(raw << 8) / 2147483648.0f;
                } else {
                    out.samples[i] = static_cast<int32_t>(U32(p)) / 2147483648.0f;
                }
            }
            return true;
        }
        pos = body + size + (size & 1);
    }
    return error = file + ": no data chunk", false;
}

double Db(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -HUGE_VAL;
}

struct Levels {
    double seconds = 0, peakDb = 0, truePeakDb = 0, integrated = 0, maxMomentary = -HUGE_VAL;
    size_t clipped = 0;
};

bool Measure(const Wav& wav, Levels& out, std::string& error) {
    const size_t frames = wav.samples.size() / static_cast<size_t>(wav.channels);
    out.seconds = static_cast<double>(frames) / wav.rate;
    float peak = 0.0f;
    for (float v : wav.samples) {
        peak = std::max(peak, std::abs(v));
        if (std::abs(v) >= 1.0f) ++out.clipped;
    }
    out.peakDb = Db(peak);
    ebur128_state* st =
        ebur128_init(static_cast<unsigned>(wav.channels), static_cast<unsigned long>(wav.rate),
                     EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK);
    if (!st) return error = "libebur128 cannot measure this format", false;
    // Fed in 100 ms blocks, so the momentary loudness is read at every step of its window; a
    // short effect is followed by 400 ms of silence so that its whole sound falls in a window.
    const size_t block = static_cast<size_t>(wav.rate) / 10;
    std::vector<float> padded = wav.samples;
    padded.resize(padded.size() + static_cast<size_t>(wav.rate) * 2 / 5 * wav.channels, 0.0f);
    const size_t paddedFrames = padded.size() / static_cast<size_t>(wav.channels);
    for (size_t f = 0; f < paddedFrames; f += block) {
        const size_t n = std::min(block, paddedFrames - f);
        ebur128_add_frames_float(st, padded.data() + f * wav.channels, n);
        double m = 0;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS && std::isfinite(m))
            out.maxMomentary = std::max(out.maxMomentary, m);
    }
    if (ebur128_loudness_global(st, &out.integrated) != EBUR128_SUCCESS) out.integrated = -HUGE_VAL;
    double truePeak = 0;
    for (unsigned c = 0; c < static_cast<unsigned>(wav.channels); ++c) {
        double p = 0;
        if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) truePeak = std::max(truePeak, p);
    }
    out.truePeakDb = Db(truePeak);
    ebur128_destroy(&st);
    return true;
}

bool ParseRange(char** argv, int& i, int argc, double range[2]) {
    if (i + 2 >= argc) return false;
    char* end = nullptr;
    range[0] = std::strtod(argv[i + 1], &end);
    if (*end) return false;
    range[1] = std::strtod(argv[i + 2], &end);
    if (*end) return false;
    i += 2;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double peakRange[2] = {-HUGE_VAL, HUGE_VAL}, lufsRange[2] = {-HUGE_VAL, HUGE_VAL};
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        bool ok = true;
        if (arg == "--peak")
            ok = ParseRange(argv, i, argc, peakRange);
        else if (arg == "--lufs")
            ok = ParseRange(argv, i, argc, lufsRange);
        else if (std::filesystem::is_directory(arg)) {
            std::vector<std::string> inFolder;
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.path().extension() == ".wav") inFolder.push_back(entry.path().string());
            std::sort(inFolder.begin(), inFolder.end());
            if (inFolder.empty()) {
                std::fprintf(stderr, "audio_levels: %s holds no .wav file\n", arg.c_str());
                return 2;
            }
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else
            files.push_back(arg);
        if (!ok) {
            std::fprintf(stderr, "audio_levels: %s takes two numbers, LO and HI\n", arg.c_str());
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr,
                     "usage: audio_levels [--peak LO HI] [--lufs LO HI] FILE_OR_FOLDER...\n");
        return 2;
    }
    int misses = 0;
    std::printf("%-28s %7s %8s %8s %9s %9s %7s\n", "file", "seconds", "peak dB", "true dB",
                "int LUFS", "max M", "clipped");
    for (const std::string& file : files) {
        Wav wav;
        Levels l;
        std::string error;
        if (!ReadWav(file, wav, error) || !Measure(wav, l, error)) {
            std::fprintf(stderr, "audio_levels: %s\n", error.c_str());
            return 2;
        }
        const std::string name = file.substr(file.find_last_of('/') + 1);
        std::printf("%-28s %7.2f %8.2f %8.2f %9.2f %9.2f %7zu\n", name.c_str(), l.seconds, l.peakDb,
                    l.truePeakDb, l.integrated, l.maxMomentary, l.clipped);
        if (!(l.peakDb >= peakRange[0] && l.peakDb <= peakRange[1])) {
            std::fprintf(stderr, "audio_levels: %s: peak %.2f dBFS is outside %.2f..%.2f\n",
                         file.c_str(), l.peakDb, peakRange[0], peakRange[1]);
            ++misses;
        }
        if (!(l.integrated >= lufsRange[0] && l.integrated <= lufsRange[1])) {
            std::fprintf(stderr, "audio_levels: %s: loudness %.2f LUFS is outside %.2f..%.2f\n",
                         file.c_str(), l.integrated, lufsRange[0], lufsRange[1]);
            ++misses;
        }
    }
    return misses ? 1 : 0;
}
