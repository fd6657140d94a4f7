// A mixer: named groups in a tree under "Master", each with a volume in decibels, and exposed
// parameters that set a group's volume by name (a data asset, content/data/audio/NAME.json):
//   {"type": "AudioMixer",
//    "groups": [{"name": "Master"}, {"name": "Effects", "parent": "Master"}, ...],
//    "exposedParameters": [{"name": "Volume", "group": "Master"}, ...]}
// A source routed to a group plays at its own volume times the gain of the group and of every
// group above it. 0 dB is unity gain; -80 dB and below is silence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/resources/asset.h"

namespace gf {

template <class T>
class TypeBuilder;

inline constexpr float kSilenceDb = -80.0f;

/// 10^(dB / 20), and 0 at or below kSilenceDb.
float DbToGain(float decibels);
/// 20·log10(gain), kSilenceDb for 0 and below.
float GainToDb(float gain);

struct MixerGroup {
    std::string name;
    /// Empty for the master group.
    std::string parent;
    float volume = 0.0f;  // dB
};

struct ExposedParameter {
    std::string name;
    std::string group;
};

template <>
struct Codec<MixerGroup> {
    static bool Read(const Json& j, MixerGroup& out, ReadContext& ctx);
    static Json Write(const MixerGroup& g);
};
template <>
struct Codec<ExposedParameter> {
    static bool Read(const Json& j, ExposedParameter& out, ReadContext& ctx);
    static Json Write(const ExposedParameter& p);
};

class AudioMixer final : public Asset {
    GF_TYPE(AudioMixer)

public:
    static void Describe(TypeBuilder<AudioMixer>& t);

    std::vector<MixerGroup> groups;
    std::vector<ExposedParameter> exposedParameters;

    /// Sets an exposed parameter, in dB (clamped to kSilenceDb..+20); false for an unknown name.
    bool SetFloat(std::string_view parameter, float decibels);
    /// The exposed parameter's value in dB; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    /// The group `path` names ("Master", "Master/Effects" or a group's own name) and every
    /// group below it, in the mixer's order.
    std::vector<const MixerGroup*> FindMatchingGroups(std::string_view path) const;
    const MixerGroup* FindGroup(std::string_view name) const;
    /// Linear gain of a group: its volume and its ancestors' multiplied; 1 for an empty name,
    /// 0 for an unknown one (a misrouted source stays quiet rather than blaring).
    float GroupGain(std::string_view name) const;
    /// Checks that every parent and parameter names a group and that the tree has no loop.
    bool Validate(std::string& error) const;

private:
    MixerGroup* FindGroupMutable(std::string_view name);
    bool IsBelow(const MixerGroup& group, std::string_view ancestor) const;
};

}  // namespace gf
