// Starts the social client and reports an app activation each time the app comes back to the
// foreground.
#pragma once

#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;

class SocialAppTracker final : public Component {
    GF_TYPE(SocialAppTracker)

public:
    static void Describe(TypeBuilder<SocialAppTracker>& t);
    static SocialAppTracker* instance();

    void OnCreated() override;
    void OnAppPaused(bool paused) override;

    /// Switched on when the tracker is created.
    Handle<Node> loader;
    bool initCalled = false;

private:
    Routine ActivateWhenInitialized();
    RoutineId pendingActivation_;
};

}  // namespace gf
