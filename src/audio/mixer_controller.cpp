/*
 * Moves the mixer's exposed volumes between fixed decibel levels and assigns sources to its
 * groups. The effects level is set on first enable and changed later through RestrictEffects,
 * while SetMixer writes only to the source it is given. Without a masterMixer these calls do
 * nothing.
 */
#include "audio/mixer_controller.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void MixerController::Describe(TypeBuilder<MixerController>& t) {
    t.Field("masterMixer", &MixerController::masterMixer)
        .Op("RestrictEffects", &MixerController::RestrictEffects)
        .Op("RestrictMaster", &MixerController::RestrictMaster);
}
GF_REGISTER(MixerController)

void MixerController::OnFirstEnabled() {
    RestrictEffects(true);
}

void MixerController::RestrictEffects(bool active) {
    if (masterMixer) masterMixer->SetFloat(EffectsVolume, active ? kEffectsPlayDb : kMutedDb);
}

void MixerController::RestrictMaster(bool active) {
    if (masterMixer) masterMixer->SetFloat(MasterVolume, active ? kMasterOnDb : kMutedDb);
}

void MixerController::SetMixer(SoundType soundType, AudioSource* src) {
    if (!src || !masterMixer) return;
    size_t index = 0;
    switch (soundType) {
        case SoundType::effect:
            index = 1;
            break;
        case SoundType::ambient:
            index = 2;
            break;
        default:
            return;
    }
    // The group at index 0 is skipped: with two matches, effect takes groups[1], and ambient,
    // needing index 2, returns before either field of the source is written.
    const auto groups = masterMixer->FindMatchingGroups("Master");
    // A mixer with fewer buses than the game routes to leaves the source where it was.
    if (index >= groups.size()) return;
    src->mixer = masterMixer;
    src->outputGroup = groups[index]->name;
}

}  // namespace gf
