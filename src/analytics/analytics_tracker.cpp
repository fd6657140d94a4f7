/*
 * Turns stage numbers into progression events. The start, complete and fail methods all go through
 * Track, which filters by scene, refreshes LoopNum and sends the event under the name
 * ProgressionName builds. IncreaseLoop moves the loop counter on and stores it in the save when
 * there is one.
 */
#include "analytics/analytics_tracker.h"

#include "framework/save_data.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"

namespace gf {

void AnalyticsTracker::Describe(TypeBuilder<AnalyticsTracker>& t) {
    t.State("LoopNum", &AnalyticsTracker::LoopNum)
        .Op("TrackStartStage", &AnalyticsTracker::TrackStartStage)
        .Op("TrackCompleteStage", &AnalyticsTracker::TrackCompleteStage)
        .Op("TrackFailStage", &AnalyticsTracker::TrackFailStage)
        .Op("IncreaseLoop", &AnalyticsTracker::IncreaseLoop);
}
GF_REGISTER(AnalyticsTracker)

void AnalyticsTracker::OnCreated() {
    RegisterForTheApp(this);
}

std::string AnalyticsTracker::ProgressionName(int32_t stage, int32_t loop) {
    return "Level_" + std::to_string(stage) + " Loop" + std::to_string(loop);
}

void AnalyticsTracker::Track(ProgressionStatus status, int32_t stage) {
    // Level events come from level scenes only: a development scene is not "Level_1". Build
    // index 0 is the bootstrap; a scene outside the build list has -1.
    if (engine().activeSceneIndex() < 1) return;
    SaveData* save = SaveData::Existing();
    // The saved count wins over the field at every event; with no save the event goes out as loop
    // 0.
    LoopNum = save ? save->GetLoopNum() : 0;
    engine().analytics().NewProgressionEvent(status, ProgressionName(stage, LoopNum));
}

void AnalyticsTracker::TrackStartStage(int32_t stage) {
    Track(ProgressionStatus::Start, stage);
}
void AnalyticsTracker::TrackCompleteStage(int32_t stage) {
    Track(ProgressionStatus::Complete, stage);
}
void AnalyticsTracker::TrackFailStage(int32_t stage) {
    Track(ProgressionStatus::Fail, stage);
}

void AnalyticsTracker::IncreaseLoop() {
    SaveData* save = SaveData::Existing();
    // Counts from the save, since LoopNum may lag behind it: with 2 saved and LoopNum still 0,
    // both become 3.
    const int32_t n = (save ? save->GetLoopNum() : LoopNum) + 1;
    LoopNum = n;
    if (save) save->SaveLoopNum(n);
}

}  // namespace gf
