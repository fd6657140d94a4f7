/*
 * Checks the mixer's arithmetic and lookups on plain values, with no engine or sound device. Each
 * mixer test starts from a fresh copy of one small group tree, so level changes in one cannot
 * reach another. Levels go in as decibels through exposed parameter names and come out as linear
 * gains multiplied along the parent chain.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gf {
namespace {

AudioMixer GameMixer() {
    AudioMixer m;
    // Shots sits two levels below Master, so its gain takes in both exposed groups.
    m.groups = {{"Master", "", 0.0f},
                {"Effects", "Master", 0.0f},
                {"Ambient", "Master", -6.0f},
                {"Shots", "Effects", 0.0f}};
    m.exposedParameters = {{"Volume", "Master"}, {"EffectsVolume", "Effects"}};
    return m;
}

TEST(Decibels, ConvertToGainAndBack) {
    struct Case {
        float db, gain;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f},
                         Case{6.0206f, 2.0f}, Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}}) {
        EXPECT_NEAR(DbToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
        // Both -80 and -200 dB give gain 0, so silence has no single level to convert back to.
        if (c.gain > 0.0f) {
            EXPECT_NEAR(GainToDb(c.gain), c.db, 1e-3f);
        }
    }
    EXPECT_FLOAT_EQ(GainToDb(0.0f), kSilenceDb);
    // NaN must end as silence, not spread into the gains multiplied with it.
    EXPECT_FLOAT_EQ(DbToGain(std::nanf("")), 0.0f);
}

TEST(Mixer, AGroupPlaysAtItsOwnGainTimesEveryAncestors) {
    AudioMixer m = GameMixer();
    std::string error;
    ASSERT_TRUE(m.Validate(error)) << error;
    EXPECT_NEAR(m.GroupGain("Ambient"), 0.5012f, 1e-3f);
    ASSERT_TRUE(m.SetFloat("Volume", -6.0206f));
    ASSERT_TRUE(m.SetFloat("EffectsVolume", -6.0206f));
    EXPECT_NEAR(m.GroupGain("Master"), 0.5f, 1e-4f);
    // Own 0 dB gives 1.0, times Effects 0.5, times Master 0.5.
    EXPECT_NEAR(m.GroupGain("Shots"), 0.25f, 1e-4f);
    float db = 0.0f;
    ASSERT_TRUE(m.GetFloat("EffectsVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);
    // Silencing the effects (the upgrade choice) leaves the ambient group playing.
    ASSERT_TRUE(m.SetFloat("EffectsVolume", -80.0f));
    EXPECT_FLOAT_EQ(m.GroupGain("Shots"), 0.0f);
    EXPECT_GT(m.GroupGain("Ambient"), 0.0f);
    EXPECT_FALSE(m.SetFloat("NoSuchParameter", 0.0f));
    // An empty name means no group and leaves the sound at unity, while an unknown name silences
    // it.
    EXPECT_FLOAT_EQ(m.GroupGain(""), 1.0f);
    EXPECT_FLOAT_EQ(m.GroupGain("Unknown"), 0.0f);
    // Values out of range are clamped, not stored as they came.
    ASSERT_TRUE(m.SetFloat("Volume", 500.0f));
    ASSERT_TRUE(m.GetFloat("Volume", db));
    EXPECT_FLOAT_EQ(db, 20.0f);
}

TEST(Mixer, FindsTheMasterGroupAndEverythingBelowInOrder) {
    const AudioMixer m = GameMixer();
    const auto all = m.FindMatchingGroups("Master");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->name, "Master");
    EXPECT_EQ(all[1]->name, "Effects");
    // Shots, a grandchild, does not come before Ambient, as a depth-first walk would have it.
    EXPECT_EQ(all[2]->name, "Ambient");
    const auto effects = m.FindMatchingGroups("Master/Effects");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[1]->name, "Shots");
}

TEST(Mixer, ValidationNamesTheBrokenGroup) {
    AudioMixer m = GameMixer();
    // The group is its own parent; at 0 dB each lap multiplies by 1.0, so the gain is 1.0 however
    // many steps the walk takes.
    m.groups.push_back({"Loop", "Loop", 0.0f});
    std::string error;
    EXPECT_FALSE(m.Validate(error));
    EXPECT_NE(error.find("Loop"), std::string::npos);
    EXPECT_FLOAT_EQ(m.GroupGain("Loop"), 1.0f);  // bounded walk: no hang
    AudioMixer orphan = GameMixer();
    orphan.exposedParameters.push_back({"X", "Nowhere"});
    EXPECT_FALSE(orphan.Validate(error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace gf
