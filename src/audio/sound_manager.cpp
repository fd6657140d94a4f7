#include "audio/sound_manager.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/random/random.h"
#include "platform/reflect/type_builder.h"

namespace gf {

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
    t.Field("enemyDeathSoundsArray", &SoundManager::enemyDeathSoundsArray)
        .Field("playerShootSound", &SoundManager::playerShootSound)
        .State("lastDeathSrc", &SoundManager::lastDeathSrc)
        .Op("PlayEnemyDeathSfx", &SoundManager::PlayEnemyDeathSfx)
        .Op("PlayPlayerShootSfx", &SoundManager::PlayPlayerShootSfx);
}
GF_REGISTER(SoundManager)

void SoundManager::PlayEnemyDeathSfx() {
    const int used = static_cast<int>(std::min<size_t>(enemyDeathSoundsArray.size(), 2));
    if (used == 0) return;
    lastDeathSrc = enemyDeathSoundsArray[static_cast<size_t>(random().Range(0, used))];
    if (AudioSource* src = lastDeathSrc.get()) src->PlayOneShot();
}

void SoundManager::PlayPlayerShootSfx() {
    if (AudioSource* src = playerShootSound.get()) src->PlayOneShot();
}

}  // namespace gf
