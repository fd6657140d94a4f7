/*
 * Seats icons on the slots and sets the speed of the whole strip. A new icon takes the slot
 * furthest along below the limit, and the earlier icons are moved to slots counted from that one.
 * ResetPlaceHolders writes the lap time at once and stores it in latestCycleDuration; the pauses
 * go through ChangeAllDurations, which changes it gradually, and return to the stored value.
 * Because a reset empties every slot, it has to come before an icon is placed.
 */
#include "ui/ui_power_up_placement.h"

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "ui/ui_power_up.h"
#include "ui/ui_power_up_place_holder.h"

namespace gf {

void UI_PowerUp_Placement::Describe(TypeBuilder<UI_PowerUp_Placement>& t) {
    t.Field("powerUp_PlaceHolders", &UI_PowerUp_Placement::powerUp_PlaceHolders)
        .Field("stopDuration", &UI_PowerUp_Placement::stopDuration, {0, 10})
        .State("activatedPowerUps", &UI_PowerUp_Placement::activatedPowerUps)
        .State("latestCycleDuration", &UI_PowerUp_Placement::latestCycleDuration)
        .Op("ControlPowerUpsCycle", &UI_PowerUp_Placement::ControlPowerUpsCycle)
        .Op("ResetPlaceHolders", &UI_PowerUp_Placement::ResetPlaceHolders)
        .Op("StopPowerUpsCycle", &UI_PowerUp_Placement::StopPowerUpsCycle);
}
GF_REGISTER(UI_PowerUp_Placement)

void UI_PowerUp_Placement::GetClosestPlaceHolderToMiddle(UI_PowerUp* toBeActivated) {
    if (!toBeActivated) return;
    UI_PowerUp_PlaceHolder* chosen = nullptr;
    for (const Handle<UI_PowerUp_PlaceHolder>& slot : powerUp_PlaceHolders) {
        UI_PowerUp_PlaceHolder* s = slot.get();
        // Both ends are excluded, and a slot that has not begun to move still reads 0. With slots
        // at 0.95, 0.78 and 0.62 the first is too far along and 0.78 is chosen.
        if (!s || s->percent >= kPlacementLimit || s->percent <= 0.0) continue;
        if (!chosen || s->percent > chosen->percent) chosen = s;
    }
    if (!chosen) {
        log::Error("No Valid PlaceHolder Found");
        return;
    }
    // Added only once a slot is found, so a failed search leaves the list unchanged. It is added
    // before the spreading below, which relies on the size counting the new icon and on the older
    // ones having the lower indices.
    activatedPowerUps.emplace_back(toBeActivated);
    toBeActivated->ChangePlacement(chosen);
    toBeActivated->node()->SetActive(true);
    toBeActivated->SetEnabled(true);

    // The newest icon leads; the older ones follow it evenly spaced round the lap.
    const int p = chosen->placeHolderIndex;
    auto moveTo = [&](size_t icon, int increasedIndex) {
        UI_PowerUp* older = activatedPowerUps[icon].get();
        if (!older) return;
        if (UI_PowerUp_PlaceHolder* slot = GetOtherPlaceHolder(p, increasedIndex))
            older->ChangePlacement(slot);
    };
    // With the new icon on slot 4, three icons put the oldest on 4 + 4 - 6 = 2 and the second on 4
    // + 2 - 6 = 0, two slots between neighbours. Two icons put the older on 4 + 3 - 6 = 1, three
    // slots away. Other counts move nothing.
    if (activatedPowerUps.size() == 3) {
        moveTo(0, 4);
        moveTo(1, 2);
    } else if (activatedPowerUps.size() == 2) {
        moveTo(0, 3);
    }
}

UI_PowerUp_PlaceHolder* UI_PowerUp_Placement::GetOtherPlaceHolder(int previousIndex,
                                                                  int increasedIndex) const {
    int target = previousIndex + increasedIndex;
    // One subtraction is enough: an index of at most 5 plus an offset of at most 4 stays below two
    // laps.
    if (target >= UI_PowerUp_PlaceHolder::kSlotCount) target -= UI_PowerUp_PlaceHolder::kSlotCount;
    for (const Handle<UI_PowerUp_PlaceHolder>& slot : powerUp_PlaceHolders)
        if (UI_PowerUp_PlaceHolder* s = slot.get(); s && s->placeHolderIndex == target) return s;
    log::Error("Place holder is null");
    return nullptr;
}

void UI_PowerUp_Placement::ControlPowerUpsCycle(bool pause) {
    ChangeAllDurations(pause ? kPausedLap : latestCycleDuration);
}

void UI_PowerUp_Placement::ResetPlaceHolders(int powerUpCount) {
    latestCycleDuration = static_cast<float>(powerUpCount) * kLapPerPowerUp;
    for (const Handle<UI_PowerUp_PlaceHolder>& slot : powerUp_PlaceHolders)
        if (UI_PowerUp_PlaceHolder* s = slot.get()) s->DeregisterPowerUp(latestCycleDuration);
}

void UI_PowerUp_Placement::StopPowerUpsCycle() {
    StartRoutine(PauseAndRestartCycle());
}

Routine UI_PowerUp_Placement::PauseAndRestartCycle() {
    co_await NextFrame{};
    ChangeAllDurations(kPausedLap);
    // The hold is counted from the start of the slow-down, not from its end, so stopDuration
    // includes the time the slots take to slow.
    co_await WaitSeconds{stopDuration};
    // Read after the wait, so if a new power-up changed the lap meanwhile, the strip returns to
    // the new value.
    ChangeAllDurations(latestCycleDuration);
}

void UI_PowerUp_Placement::ChangeAllDurations(float duration) {
    for (const Handle<UI_PowerUp_PlaceHolder>& slot : powerUp_PlaceHolders)
        if (UI_PowerUp_PlaceHolder* s = slot.get()) s->ChangeDuration(duration);
}

}  // namespace gf
