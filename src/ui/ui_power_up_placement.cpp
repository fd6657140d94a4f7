#include "ui/ui_power_up_placement.h"

#include "platform/reflect/type_builder.h"
#include "ui/ui_power_up_place_holder.h"

namespace gf {

void UI_PowerUp_Placement::Describe(TypeBuilder<UI_PowerUp_Placement>& t) {
    t.Field("powerUp_PlaceHolders", &UI_PowerUp_Placement::powerUp_PlaceHolders)
        .State("latestCycleDuration", &UI_PowerUp_Placement::latestCycleDuration)
        .Op("ControlPowerUpsCycle", &UI_PowerUp_Placement::ControlPowerUpsCycle)
        .Op("ResetPlaceHolders", &UI_PowerUp_Placement::ResetPlaceHolders);
}
GF_REGISTER(UI_PowerUp_Placement)

void UI_PowerUp_Placement::ControlPowerUpsCycle(bool pause) {
    ChangeAllDurations(pause ? kPausedLap : latestCycleDuration);
}

void UI_PowerUp_Placement::ResetPlaceHolders(int powerUpCount) {
    latestCycleDuration = static_cast<float>(powerUpCount) * kLapPerPowerUp;
    for (const Handle<UI_PowerUp_PlaceHolder>& slot : powerUp_PlaceHolders)
        if (UI_PowerUp_PlaceHolder* s = slot.get()) s->DeregisterPowerUp(latestCycleDuration);
}

void UI_PowerUp_Placement::ChangeAllDurations(float duration) {
    for (const Handle<UI_PowerUp_PlaceHolder>& slot : powerUp_PlaceHolders)
        if (UI_PowerUp_PlaceHolder* s = slot.get()) s->ChangeDuration(duration);
}

}  // namespace gf
