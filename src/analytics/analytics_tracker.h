// Reports level progression (start, complete, fail) to the analytics service and keeps the
// loop counter: how many times the player has gone through the whole level list.
#pragma once

#include <cstdint>
#include <string>

#include "framework/registered_instance.h"
#include "platform/analytics/analytics_clients.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class AnalyticsTracker final : public Component, public RegisteredInstance<AnalyticsTracker> {
    GF_TYPE(AnalyticsTracker)

public:
    static void Describe(TypeBuilder<AnalyticsTracker>& t);
    void OnCreated() override;

    /// Each sends nothing unless a level scene is open.
    void TrackStartStage(int32_t stage);
    void TrackCompleteStage(int32_t stage);
    void TrackFailStage(int32_t stage);
    void IncreaseLoop();

    /// "Level_" + stage + " Loop" + loop, e.g. "Level_3 Loop0".
    static std::string ProgressionName(int32_t stage, int32_t loop);

    int32_t LoopNum = 0;

private:
    void Track(ProgressionStatus status, int32_t stage);
};

}  // namespace gf
