// The vibration setting at work: with "VibrationState" 1 the device rumbles briefly on each hit
// the hero takes and longer when he dies; with 0 it stays still. The setting is read at each
// hit, so a switch flipped in the settings panel counts from the next one.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class UI_Vibration final : public Component {
    GF_TYPE(UI_Vibration)

public:
    static void Describe(TypeBuilder<UI_Vibration>& t);

    float hitStrength = 0.5f;
    int32_t hitMilliseconds = 80;
    float deathStrength = 1.0f;
    int32_t deathMilliseconds = 450;

    void OnFirstEnabled() override;
    /// A hit on the hero; the killing hit leaves the death's longer rumble running.
    void OnHeroHit();
    void OnHeroDied();

private:
    void PlayRumble(float strength, int32_t milliseconds) const;
};

}  // namespace gf
