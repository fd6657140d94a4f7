// The sounds play code cues (framework/effect_cues.h), played on the scene's sound manager;
// a scene without one plays nothing.

#include <string>

#include "audio/sound_manager.h"
#include "framework/effect_cues.h"

namespace gf {
namespace {

template <class... Args, class Play>
void OnSounds(Event<Args...>& cue, Play play) {
    cue.AddListener([play](Args... args) {
        if (SoundManager* sounds = SoundManager::Existing()) play(*sounds, args...);
    });
}

[[maybe_unused]] const bool kListening = [] {
    OnSounds(cues::EnemyDeathSound(), [](SoundManager& sounds) { sounds.PlayEnemyDeathSfx(); });
    OnSounds(cues::PlayerShootSound(), [](SoundManager& sounds) { sounds.PlayPlayerShootSfx(); });
    OnSounds(cues::OneShotSound(),
             [](SoundManager& sounds, const std::string& clip) { sounds.PlayOneShot(clip); });
    return true;
}();

}  // namespace
}  // namespace gf
