// Sources with no sound device (headless) keep true time, and with OpenAL Soft's wave-file
// output a played clip really reaches the mix.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(AudioSourceHeadless, PlaysForTheClipsLengthAndStopsOnRequest) {
    test::SceneFixture f;
    auto* audio = f.engine().GetSystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->deviceOpen());
    const AudioClip* clip = audio->Clip("LevelUp");
    ASSERT_NE(clip, nullptr) << "the build synthesises the sounds";
    auto* source = f.Spawn("Source")->AddComponent<AudioSource>();
    source->clip = "LevelUp";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    f.Simulate(clip->length() * 0.5f);
    EXPECT_TRUE(source->isPlaying());
    f.Simulate(clip->length() * 0.6f + 0.05f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    f.Simulate(clip->length() * 3.0f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot();
    EXPECT_FALSE(source->isPlaying());  // a one-shot is not the source's own voice
    EXPECT_EQ(audio->voiceCount(), 1u);
    source->node()->Destroy();
    f.Frames(2);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST(AudioSourceHeadless, AMissingClipIsLoggedAndPlaysNothing) {
    test::SceneFixture f;
    auto* audio = f.engine().GetSystem<AudioSystem>();
    auto* source = f.Spawn("Source")->AddComponent<AudioSource>();
    source->clip = "NoSuchSound";
    const size_t before = log::ErrorCount();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(log::ErrorCount(), before + 1);
    const std::string& line = log::RecentErrors().back();
    EXPECT_NE(line.find("sound \"NoSuchSound\""), std::string::npos) << line;
    EXPECT_NE(line.find("NoSuchSound.wav"), std::string::npos) << line;

    // The miss is remembered: asking again plays nothing and adds no second line.
    source->Play();
    source->PlayOneShot();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0u);
    EXPECT_EQ(log::ErrorCount(), before + 1);
}

TEST(AudioSourceHeadless, AOneShotRepeatedWithinMillisecondsIsDroppedAndLaterOnesOverlap) {
    test::SceneFixture f;
    auto* audio = f.engine().GetSystem<AudioSystem>();
    auto* source = f.Spawn("Source")->AddComponent<AudioSource>();
    source->clip = "Hit";
    auto* other = f.Spawn("Other")->AddComponent<AudioSource>();
    other->clip = "Hit";
    source->PlayOneShot();
    source->PlayOneShot();  // a volley's second hit in the same frame
    other->PlayOneShot();   // the same clip on another source is another sound
    EXPECT_EQ(audio->voiceCount(*source), 1u);
    EXPECT_EQ(audio->voiceCount(*other), 1u);
    f.Frames(1);  // 1/60 s: still within the window
    source->PlayOneShot();
    EXPECT_EQ(audio->voiceCount(*source), 1u);
    f.Frames(2);  // 50 ms after the first: a new hit, over the first one's tail
    source->PlayOneShot();
    EXPECT_EQ(audio->voiceCount(*source), 2u);
    // The own voice is not a one-shot: a restart is never dropped.
    source->Play();
    EXPECT_EQ(audio->voiceCount(*source), 3u);
}

TEST(AudioSource, GainFollowsTheMixerGroup) {
    test::SceneFixture f;
    AudioMixer mixer;
    mixer.groups = {{"Master", "", 0.0f}, {"Effects", "Master", -6.0206f}};
    auto* source = f.Spawn("Source")->AddComponent<AudioSource>();
    source->volume = 0.8f;
    source->mixer = &mixer;
    source->outputGroup = "Effects";
    EXPECT_NEAR(source->EffectiveGain(), 0.4f, 1e-4f);
}

/// The largest absolute sample of a 16-bit WAV file's data chunk.
int PeakOfWav(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 12; i + 8 <= bytes.size();) {
        const uint32_t size = *reinterpret_cast<const uint32_t*>(&bytes[i + 4]);
        if (std::string(&bytes[i], 4) == "data") {
            int peak = 0;
            const size_t end = std::min(bytes.size(), i + 8 + size);
            for (size_t j = i + 8; j + 1 < end; j += 2)
                peak = std::max(
                    peak, std::abs(static_cast<int>(*reinterpret_cast<const int16_t*>(&bytes[j]))));
            return peak;
        }
        i += 8 + size;
    }
    return -1;
}

class WaveOutput : public ::testing::Test {
protected:
    // OpenAL Soft reads its configuration once per process, so every test of the suite shares
    // one file; each device that opens overwrites the wave file.
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("gf_wave_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        wav_ = (dir_ / "out.wav").string();
        std::ofstream((dir_ / "alsoft.conf").string())
            << "[general]\ndrivers=wave\nsample-type=int16\n[wave]\nfile=" << wav_ << "\n";
        setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").string().c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    /// Runs an engine with a sound device for about `seconds` of real time.
    void Run(bool play, float seconds) {
        EngineSettings s = test::SceneFixture::Defaults();
        s.headless = false;
        test::SceneFixture f(s);
        auto* audio = f.engine().GetSystem<AudioSystem>();
        ASSERT_TRUE(audio->deviceOpen()) << "OpenAL Soft's wave output did not open";
        auto* source = f.Spawn("Source")->AddComponent<AudioSource>();
        source->clip = "Hit";
        if (play) source->Play();
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            f.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static inline std::filesystem::path dir_;
    static inline std::string wav_;
};

TEST_F(WaveOutput, APlayedClipWritesSoundToTheMix) {
    Run(true, 0.4f);
    EXPECT_GT(PeakOfWav(wav_), 3000);
}

TEST_F(WaveOutput, NothingPlayedWritesSilence) {
    Run(false, 0.3f);
    const int peak = PeakOfWav(wav_);
    EXPECT_GE(peak, 0) << "no data chunk in " << wav_;
    EXPECT_LT(peak, 50);
}

}  // namespace
}  // namespace gf
