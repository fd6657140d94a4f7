// The game's sound effects: named effects for the power-ups and impacts, one of two enemy death
// sounds, and the hero's shot. Every source plays through the effects bus of the mixer; the
// master volume follows the player's sound setting from the first frame and again each time
// the settings panel closes. The two hand-of-god sounds stay silent for the first five seconds
// of a round.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "audio/sounds.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class AudioSource;
class MixerController;

class SoundManager final : public Singleton<SoundManager> {
    GF_TYPE(SoundManager)

public:
    static void Describe(TypeBuilder<SoundManager>& t);

    /// The named effects; each gets its own source on this node when the manager is created.
    std::vector<Sounds> soundsArray;
    /// The MixerController on this node.
    Handle<MixerController> mixerController;
    static constexpr std::string_view HandOfGodInitClipName = "HandOfGodInit";
    static constexpr std::string_view HandOfGodHitClipName = "HandOfGodHit";
    /// The hand-of-god sounds may play; true from five seconds into the round on.
    bool canPlayHandOfGod = false;
    /// Enemy death sounds; the first two are used.
    std::vector<Handle<AudioSource>> enemyDeathSoundsArray;
    Handle<AudioSource> playerShootSound;
    /// The death source used last.
    Handle<AudioSource> lastDeathSrc;

    /// The names other parts of the game ask for; the content must hold each. The power-ups'
    /// sounds, then a bullet or mace hit on an enemy, the hero hurt, a pick-up, a level-up and
    /// a button's click.
    static constexpr std::string_view kRequiredNames[] = {
        "HandOfGodInit", "HandOfGodHit", "WhirlWind",     "DamageReturn", "Slam",
        "Blackhole",     "Wisp",         "GunPowderInit", "GunPowderHit", "Hit",
        "PlayerHit",     "Pickup",       "LevelUp",       "Click"};
    /// Seconds over which a timed play fades out once its time is up.
    static constexpr float kFadeSeconds = 1.0f;

    /// Starts the named effect from the beginning; after `duration` seconds of game time it
    /// fades out over kFadeSeconds and stops. A play of the same effect ends any fade of an
    /// earlier play first, so the earlier play cannot cut the new one short.
    void Play(const std::string& clipName, float duration);
    /// Starts the named effect from the beginning; it plays to its end (or loops).
    void Play(const std::string& clipName);
    /// Plays the named effect's clip once on its source, over whatever plays there already.
    void PlayOneShot(const std::string& clipName);
    /// One of the first two death sources, chosen uniformly, plays its clip once.
    void PlayEnemyDeathSfx();
    void PlayPlayerShootSfx();

    /// The first entry named exactly `clipName`, or nullptr (logged: a content fault).
    Sounds* Find(std::string_view clipName);

    void OnFirstEnabled() override;

protected:
    void OnInstanceCreated() override;

private:
    struct Fade {
        RoutineId routine;
        Handle<AudioSource> source;
        /// The volume the fade started from, given back when it ends or is cut off.
        float volume = 1.0f;
    };

    Routine Begin();
    Routine StopAudio(Handle<AudioSource> src, float duration);
    void ApplySoundSetting();
    void AfterFiveSeconds() { canPlayHandOfGod = true; }
    void AfterSettingsPanelClosed() { ApplySoundSetting(); }
    /// Ends the running fade of `src`, if any, and gives the source its volume back.
    void EndFade(AudioSource* src);

    std::vector<Fade> fades_;
};

}  // namespace gf
