/*
 * Turns a per-frame answer about nearby enemies into at most one running fade of two HUD groups.
 * SetFadedHud drops repeats and starts a routine on a change, and that routine then writes the
 * alpha frame by frame. The forcedFadedIn flag overrules both: it blocks new requests and ends a
 * routine that resumes while it is set.
 */
#include "ui/ui_hud_fade_control.h"

#include <algorithm>

#include "allies/player_team_target_finder.h"
#include "platform/reflect/type_builder.h"
#include "platform/time/time.h"
#include "platform/widgets/group.h"
#include "ui/ui_manager.h"

namespace gf {

void UI_HudFadeControl::Describe(TypeBuilder<UI_HudFadeControl>& t) {
    t.State("forcedFadedIn", &UI_HudFadeControl::forcedFadedIn)
        .Field("upgradesCanvasGroup", &UI_HudFadeControl::upgradesCanvasGroup)
        .Field("hudCanvasGroup", &UI_HudFadeControl::hudCanvasGroup)
        .State("fadeHudLerpValue", &UI_HudFadeControl::fadeHudLerpValue)
        .State("fadedHud", &UI_HudFadeControl::fadedHud)
        .Op("ForceFadeIn", &UI_HudFadeControl::ForceFadeIn)
        .Op("SetFadedHud", &UI_HudFadeControl::SetFadedHud);
}
GF_REGISTER(UI_HudFadeControl)

std::array<Group*, 2> UI_HudFadeControl::canvasGroups() const {
    return {upgradesCanvasGroup.get(), hudCanvasGroup.get()};
}

void UI_HudFadeControl::OnFrame() {
    // The finder sits below the HUD; it only knows its list, the HUD decides what that means.
    if (const PlayerTeamTargetFinder* finder = PlayerTeamTargetFinder::Existing())
        SetFadedHud(finder->noEnemiesClose);
}

void UI_HudFadeControl::SetFadedHud(bool value) {
    // OnFrame may ask every frame, so a repeat must not restart the routine: the three second wait
    // would begin again each time and never end.
    if (forcedFadedIn || value == fadedHud) return;
    StopRoutine(fadeHudRoutine);
    fadeHudRoutine = StartRoutine(FadeInOutHud(value ? 0.0f : 1.0f));
    fadedHud = value;
}

void UI_HudFadeControl::ForceFadeIn(bool force) {
    if (!force) {
        forcedFadedIn = false;
        return;
    }
    StopAllRoutines();
    fadeHudRoutine = {};
    forcedFadedIn = true;
    SetAlpha(1.0f);
}

void UI_HudFadeControl::SetAlpha(float alpha) {
    for (Group* g : canvasGroups())
        if (g) g->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

Routine UI_HudFadeControl::FadeInOutHud(float target) {
    if (target == 0.0f) co_await WaitRealSeconds{kFadeOutDelay};
    if (forcedFadedIn) co_return;
    fadeHudLerpValue = 0.0f;
    const std::array<Group*, 2> groups = canvasGroups();
    const Group* first = groups[0] ? groups[0] : groups[1];
    // Starting from the present alpha lets a fade turned round at, say, 0.4 go on from there
    // without a jump.
    const float start = first ? first->alpha : 1.0f;
    while (fadeHudLerpValue <= kFadeSeconds) {
        const UI_Manager* ui = UI_Manager::Existing();
        const float forced = ui ? ui->GetUpgradePanelForcedAlpha() : 0.0f;
        const float progress = std::clamp(fadeHudLerpValue / kFadeSeconds, 0.0f, 1.0f);
        // While the choice is on screen forced is 1: halfway out gives 0.5 + 1 = 1.5, which
        // SetAlpha clamps to 1.
        SetAlpha(start + (target - start) * progress + forced);
        fadeHudLerpValue += time().unscaledDeltaTime;
        co_await NextFrame{};
        if (forcedFadedIn) co_return;
    }
    // The last step can fall short: with 0.3 second frames the loop's final progress is 0.9, so
    // the target is set outright.
    SetAlpha(target);
}

}  // namespace gf
