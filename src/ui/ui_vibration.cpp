/*
 * Turns two game signals, the hero's blood cue and the lost-player event, into device rumbles.
 * Both handlers end in PlayRumble, which checks the saved setting before it touches the device.
 * Their strengths and durations are reflected fields with ranges.
 */
#include "ui/ui_vibration.h"

#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "framework/save_data.h"
#include "platform/input/rumble.h"
#include "platform/reflect/type_builder.h"
#include "player/player_brain.h"

namespace gf {

void UI_Vibration::Describe(TypeBuilder<UI_Vibration>& t) {
    t.Field("hitStrength", &UI_Vibration::hitStrength, {0, 1})
        .Field("hitMilliseconds", &UI_Vibration::hitMilliseconds, {0, 5000})
        .Field("deathStrength", &UI_Vibration::deathStrength, {0, 1})
        .Field("deathMilliseconds", &UI_Vibration::deathMilliseconds, {0, 5000})
        .Op("OnHeroHit", &UI_Vibration::OnHeroHit)
        .Op("OnHeroDied", &UI_Vibration::OnHeroDied);
}
GF_REGISTER(UI_Vibration)

void UI_Vibration::OnFirstEnabled() {
    // The hero bleeds at every hit he takes, the killing one included.
    cues::PlayerBloodDrop().AddListener(this, [this](Vec3, Vec3) { OnHeroHit(); });
    // Subscribed once, so GameEvents has to exist by the first enable for a death to rumble.
    if (GameEvents* events = GameEvents::Existing())
        events->OnPlayerLost.AddListener(this, [this] { OnHeroDied(); });
}

void UI_Vibration::OnHeroHit() {
    const PlayerBrain* hero = PlayerBrain::Existing();
    // Skips the killing hit only if isDead is already set when the blood cue fires; without a
    // PlayerBrain the hit still rumbles.
    if (hero && hero->isDead) return;
    PlayRumble(hitStrength, hitMilliseconds);
}

void UI_Vibration::OnHeroDied() {
    PlayRumble(deathStrength, deathMilliseconds);
}

void UI_Vibration::PlayRumble(float strength, int32_t milliseconds) const {
    const SaveData* save = SaveData::Existing();
    if (!save || save->GetSettingState(SaveData::Setting::Vibration) != 1) return;
    // A negative duration becomes 0, because the cast would turn -1 into 4294967295.
    if (Rumble* rumble = Rumble::Current())
        rumble->Play(strength, static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0));
}

}  // namespace gf
