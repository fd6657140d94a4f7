// Starts the analytics client once for the app.
#pragma once

#include "platform/scene/component.h"

namespace gf {

class AnalyticsInitializer final : public Component {
    GF_TYPE(AnalyticsInitializer)

public:
    void OnCreated() override;
    static AnalyticsInitializer* instance();
};

}  // namespace gf
