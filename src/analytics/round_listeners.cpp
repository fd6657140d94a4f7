// What the tracker hears of the round: the stage entered, won or lost, and the loop count when
// the level list wraps. A scene opened without the bootstrap has no tracker and tells nobody.

#include "analytics/analytics_tracker.h"
#include "framework/game_events.h"
#include "framework/save_data.h"

namespace gf {
namespace {

template <class... Args, class Tell>
void OnTracker(Event<Args...>& event, Tell tell) {
    event.AddListener([tell](Args... args) {
        if (AnalyticsTracker* tracker = AnalyticsTracker::Existing()) tell(*tracker, args...);
    });
}

[[maybe_unused]] const bool kListening = [] {
    using T = AnalyticsTracker;
    OnTracker(GameEvents::StageStarted(),
              [](T& tracker, int32_t stage) { tracker.TrackStartStage(stage); });
    OnTracker(GameEvents::StageCompleted(),
              [](T& tracker, int32_t stage) { tracker.TrackCompleteStage(stage); });
    OnTracker(GameEvents::StageFailed(),
              [](T& tracker, int32_t stage) { tracker.TrackFailStage(stage); });
    OnTracker(SaveData::LoopCounted(), [](T& tracker, int32_t loop) { tracker.LoopNum = loop; });
    return true;
}();

}  // namespace
}  // namespace gf
