// The game's sound effects by name: the enemy death sounds and the hero's shot for now; the
// named power-up effects and the mixer routing join it with the audio work.
#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class AudioSource;

class SoundManager final : public Singleton<SoundManager> {
    GF_TYPE(SoundManager)

public:
    static void Describe(TypeBuilder<SoundManager>& t);

    /// Enemy death sounds; the first two are used.
    std::vector<Handle<AudioSource>> enemyDeathSoundsArray;
    Handle<AudioSource> playerShootSound;
    /// The death source used last.
    Handle<AudioSource> lastDeathSrc;

    /// One of the first two death sources, chosen uniformly, plays its clip once.
    void PlayEnemyDeathSfx();
    void PlayPlayerShootSfx();
};

}  // namespace gf
