// What the tracker hears of the round: the stage entered, won or lost, and the loop count when
// the level list wraps. A scene opened without the bootstrap has no tracker and tells nobody.

#include "analytics/analytics_tracker.h"
#include "framework/effect_cues.h"
#include "framework/game_events.h"
#include "framework/save_data.h"

namespace gf {
namespace {

using T = AnalyticsTracker;

[[maybe_unused]] const bool kListening = [] {
    cues::PlayOn<T>(GameEvents::StageStarted(),
                    [](T& tracker, int32_t stage) { tracker.TrackStartStage(stage); });
    cues::PlayOn<T>(GameEvents::StageCompleted(),
                    [](T& tracker, int32_t stage) { tracker.TrackCompleteStage(stage); });
    cues::PlayOn<T>(GameEvents::StageFailed(),
                    [](T& tracker, int32_t stage) { tracker.TrackFailStage(stage); });
    cues::PlayOn<T>(SaveData::LoopCounted(),
                    [](T& tracker, int32_t loop) { tracker.LoopNum = loop; });
    return true;
}();

}  // namespace
}  // namespace gf
