// Fades two parts of the in-play HUD out while no enemy is near the hero and back in when one
// comes close, so a calm moment shows the level and a fight shows the numbers. While the upgrade
// choice is on screen both parts are held fully visible whatever the fight does.
#pragma once

#include <array>

#include "platform/routines/routine.h"
#include "platform/scene/object.h"
#include "platform/scene/singleton.h"

namespace gf {

template <class T>
class TypeBuilder;
class Group;

class UI_HudFadeControl final : public Singleton<UI_HudFadeControl> {
    GF_TYPE(UI_HudFadeControl)

public:
    static void Describe(TypeBuilder<UI_HudFadeControl>& t);

    /// Seconds of calm before the HUD starts to fade out, and the length of either fade (real
    /// time: a fade keeps going while play is paused).
    static constexpr float kFadeOutDelay = 3.0f;
    static constexpr float kFadeSeconds = 1.0f;

    /// The last requested state: faded out (true) or visible (false). A request that matches it,
    /// or any request while the HUD is forced visible, changes nothing.
    bool FadedHud() const { return fadedHud; }
    void SetFadedHud(bool value);
    /// true: stops any fade and holds both groups at full alpha; false only lifts the hold.
    void ForceFadeIn(bool force);

    /// Reads the hero's surroundings: the HUD fades out when no enemy is near.
    void OnFrame() override;

    bool forcedFadedIn = false;
    Handle<Group> upgradesCanvasGroup;
    Handle<Group> hudCanvasGroup;
    float fadeHudLerpValue = 0.0f;
    /// The faded groups in order: `upgradesCanvasGroup`, `hudCanvasGroup`.
    std::array<Group*, 2> canvasGroups() const;
    bool fadedHud = false;

private:
    Routine FadeInOutHud(float target);
    void SetAlpha(float alpha);

    RoutineId fadeHudRoutine{};
};

}  // namespace gf
