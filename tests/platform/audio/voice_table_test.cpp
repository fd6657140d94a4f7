/*
 * Checks how sounds share a fixed number of voice slots, using the silent audio device. Starting a
 * clip returns a nonzero handle, which later calls use to ask whether it still plays or to stop
 * it. The tests fill the slots to show that an old handle never reaches a newer sound in its slot,
 * and that a start with no slot free stays silent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/voice_table.h"

namespace gf {
namespace {

// At 1000 samples per second the sample count is the length in milliseconds: 0.1 s gives 100 zero
// samples.
AudioClip Clip(float seconds) {
    AudioClip clip;
    clip.sampleRate = 1000;
    clip.samples.assign(static_cast<size_t>(seconds * 1000.0f), 0);
    return clip;
}

TEST(Voices, AHandleKeptPastItsSoundReadsAsEndedOnceTheSlotSoundsAgain) {
    std::unique_ptr<AudioDevice> device = AudioDevice::Silent();
    const AudioClip shortClip = Clip(0.1f);
    const AudioClip longClip = Clip(10.0f);
    const uint64_t first = device->Start(shortClip, 1.0f, 1.0f, false);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(device->Playing(first, 0.05f));
    // The end is exclusive: at 0.1 s a 0.1 s clip has already ended, which frees its slot.
    EXPECT_FALSE(device->Playing(first, 0.1f));
    // Every other slot is taken in turn until the first one is given out again.
    std::vector<uint64_t> others;
    for (size_t i = 0; i < VoiceTable<int>::kVoices; ++i)
        others.push_back(device->Start(longClip, 1.0f, 1.0f, false));
    // Time 0 lies inside either clip, so false can only mean that the handle itself is stale.
    EXPECT_FALSE(device->Playing(first, 0.0f));
    device->StopVoice(first);  // stopping the stale handle leaves the slot's new sound alone
    for (uint64_t v : others) EXPECT_TRUE(device->Playing(v, 0.0f));
}

TEST(Voices, WithEveryVoiceSoundingANewSoundStaysSilentUntilOneEnds) {
    std::unique_ptr<AudioDevice> device = AudioDevice::Silent();
    const AudioClip clip = Clip(10.0f);
    std::vector<uint64_t> voices;
    for (size_t i = 0; i < VoiceTable<int>::kVoices; ++i)
        voices.push_back(device->Start(clip, 1.0f, 1.0f, true));
    const uint64_t extra = device->Start(clip, 1.0f, 1.0f, false);
    EXPECT_NE(extra, 0u);
    EXPECT_FALSE(device->Playing(extra, 0.0f));
    for (uint64_t v : voices) EXPECT_TRUE(device->Playing(v, 0.0f));
    // Frees one slot, so the start below gets a voice that really plays.
    device->StopVoice(voices[7]);
    EXPECT_FALSE(device->Playing(voices[7], 0.0f));
    const uint64_t next = device->Start(clip, 1.0f, 1.0f, false);
    EXPECT_TRUE(device->Playing(next, 1.0f));
}

}  // namespace
}  // namespace gf
