// The power-up strip as a whole: its six slots and the strip's speed. The lap time is 5 s per
// owned power-up; while the hero jumps the strip nearly stops (a 350 s lap) and then returns to
// that lap time, each change taking 0.2 s of real time on every slot.
//
// The casting and the icons join with the power-ups: placing earned icons on slots, the pause
// after a cast and the manager that adds an earned power-up come with them.
#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class UI_PowerUp_PlaceHolder;

class UI_PowerUp_Placement final : public Singleton<UI_PowerUp_Placement> {
    GF_TYPE(UI_PowerUp_Placement)

public:
    static void Describe(TypeBuilder<UI_PowerUp_Placement>& t);

    /// Seconds of lap per owned power-up.
    static constexpr float kLapPerPowerUp = 5.0f;
    /// The nearly stopped strip's lap time, seconds.
    static constexpr float kPausedLap = 350.0f;

    /// The strip's six slots (setting); absent entries are skipped.
    std::vector<Handle<UI_PowerUp_PlaceHolder>> powerUp_PlaceHolders;
    /// Seconds per lap when running normally.
    float latestCycleDuration = kLapPerPowerUp;

    /// Nearly stops the strip (true) or brings it back to latestCycleDuration (false).
    void ControlPowerUpsCycle(bool pause);
    /// Lap time for `powerUpCount` power-ups (count × 5 s), set at once on every slot, and
    /// every slot emptied.
    void ResetPlaceHolders(int powerUpCount);

private:
    void ChangeAllDurations(float duration);
};

}  // namespace gf
