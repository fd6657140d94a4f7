// The power-up strip as a whole: its six slots, the icons on them and the strip's speed. The lap
// time is 5 s per owned power-up, so a carried slot reaches the cast mark about every 5 s
// whatever their number; the icons sit half a lap apart with two power-ups and a third with
// three. While the hero jumps, and for a moment after each cast, the strip nearly stops (a
// 350 s lap); each change of speed takes 0.2 s of real time on every slot.
#pragma once

#include <vector>

#include "platform/routines/routine.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class UI_PowerUp;
class UI_PowerUp_PlaceHolder;

class UI_PowerUp_Placement final : public Singleton<UI_PowerUp_Placement> {
    GF_TYPE(UI_PowerUp_Placement)

public:
    static void Describe(TypeBuilder<UI_PowerUp_Placement>& t);

    /// Seconds of lap per owned power-up.
    static constexpr float kLapPerPowerUp = 5.0f;
    /// The nearly stopped strip's lap time, seconds.
    static constexpr float kPausedLap = 350.0f;
    /// A new icon goes on a slot short of this fraction, so it is not cast the moment it lands.
    static constexpr float kPlacementLimit = 0.9f;

    /// The strip's six slots (setting); absent entries are skipped.
    std::vector<Handle<UI_PowerUp_PlaceHolder>> powerUp_PlaceHolders;
    /// The icons on the strip, in the order their power-ups were earned.
    std::vector<Handle<UI_PowerUp>> activatedPowerUps;
    /// Seconds per lap when running normally.
    float latestCycleDuration = kLapPerPowerUp;
    /// Seconds the strip holds nearly still after a cast.
    float stopDuration = 0.25f;

    /// Puts a newly earned icon on the slot with the largest fraction in (0, 0.9) and spreads
    /// the earlier icons from it: with two, the first three slots on; with three, the first
    /// four slots on and the second two. No such slot (the slots have not started moving):
    /// "No Valid PlaceHolder Found" and nothing is placed.
    void GetClosestPlaceHolderToMiddle(UI_PowerUp* toBeActivated);
    /// The slot `increasedIndex` places after `previousIndex`, round the six; nullptr with
    /// "Place holder is null" when there is none.
    UI_PowerUp_PlaceHolder* GetOtherPlaceHolder(int previousIndex, int increasedIndex) const;
    /// Nearly stops the strip (true) or brings it back to latestCycleDuration (false).
    void ControlPowerUpsCycle(bool pause);
    /// Lap time for `powerUpCount` power-ups (count × 5 s), set at once on every slot, and
    /// every slot emptied.
    void ResetPlaceHolders(int powerUpCount);
    /// Runs the pause after a cast.
    void StopPowerUpsCycle();
    /// The pause after a cast: a frame later the strip slows to the paused lap, holds for
    /// stopDuration, then returns to latestCycleDuration.
    Routine PauseAndRestartCycle();

private:
    void ChangeAllDurations(float duration);
};

}  // namespace gf
