// The experience bar asks for the level's total when it sets up; the level's bookkeeping, if
// the scene has it, answers. The bar sets up in a later band than the level start, so the
// totals it reads hold every wave's corrections; the call only counts them if nothing has.

#include "framework/effect_cues.h"
#include "level_flow/ai_manager.h"
#include "progression/xp_progress.h"

namespace gf {
namespace {

[[maybe_unused]] const bool kListening = [] {
    cues::PlayOn<Ai_Manager>(XpProgress::LevelXpAsked(), [](Ai_Manager& manager, float& xp) {
        manager.CalculateAvailableXp();
        xp = manager.availableXp;
    });
    return true;
}();

}  // namespace
}  // namespace gf
