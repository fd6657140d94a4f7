// The sounds play code cues (framework/effect_cues.h), played on the scene's sound manager;
// a scene without one plays nothing.

#include <string>

#include "audio/sound_manager.h"
#include "framework/effect_cues.h"

namespace gf {
namespace {

[[maybe_unused]] const bool kListening = [] {
    cues::PlayOn<SoundManager>(cues::EnemyDeathSound(),
                               [](SoundManager& sounds) { sounds.PlayEnemyDeathSfx(); });
    cues::PlayOn<SoundManager>(cues::PlayerShootSound(),
                               [](SoundManager& sounds) { sounds.PlayPlayerShootSfx(); });
    cues::PlayOn<SoundManager>(
        cues::OneShotSound(),
        [](SoundManager& sounds, const std::string& clip) { sounds.PlayOneShot(clip); });
    return true;
}();

}  // namespace
}  // namespace gf
