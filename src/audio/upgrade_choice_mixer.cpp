// The effects bus around the upgrade choice: silent while the cards are on screen, back at its
// play level once one is taken. The HUD raises it; the mixer lives on the sound manager.

#include "audio/mixer_controller.h"
#include "audio/sound_manager.h"
#include "framework/effect_cues.h"
#include "ui/ui_manager.h"

namespace gf {
namespace {

[[maybe_unused]] const bool kListening = [] {
    cues::PlayOn<SoundManager>(UI_Manager::EffectsRestricted(),
                               [](SoundManager& sounds, bool active) {
                                   if (MixerController* mixer = sounds.mixerController.get())
                                       mixer->RestrictEffects(active);
                               });
    return true;
}();

}  // namespace
}  // namespace gf
