// Routes sound sources into the game's mixer and sets its two exposed volumes: the master
// volume, which follows the player's sound setting, and the effects bus, which drops to silence
// while the upgrade choice is on screen. Sits on the sound manager's node.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/reflect/codec.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
class AudioMixer;
class AudioSource;

class MixerController final : public Component {
    GF_TYPE(MixerController)

public:
    /// Which bus a source plays through: `effect` the second group under "Master", `ambient`
    /// the third, in the mixer's own order.
    enum class SoundType : int32_t { effect = 0, ambient = 1 };

    static void Describe(TypeBuilder<MixerController>& t);

    /// The mixer asset (content/data/audio/...); shared, owned by the resources.
    AudioMixer* masterMixer = nullptr;

    /// Exposed parameters of the mixer, in dB.
    static constexpr std::string_view MasterVolume = "Volume";
    static constexpr std::string_view EffectsVolume = "EffectsVolume";
    /// The effects bus in play, and while the upgrade choice is shown.
    static constexpr float kEffectsPlayDb = -25.0f;
    static constexpr float kMutedDb = -80.0f;
    static constexpr float kMasterOnDb = 0.0f;

    /// true: the effects bus at kEffectsPlayDb (play); false: silent (the upgrade choice).
    void RestrictEffects(bool active);
    /// true: the master at 0 dB (sound on); false: silent.
    void RestrictMaster(bool active);
    /// Sends `src` through the bus of `soundType`; an unknown type, a missing source, mixer or
    /// group changes nothing.
    void SetMixer(SoundType soundType, AudioSource* src);

    void OnFirstEnabled() override;
};

template <>
struct EnumMembers<MixerController::SoundType> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> members{
        {{"effect", 0}, {"ambient", 1}}};
};

}  // namespace gf
