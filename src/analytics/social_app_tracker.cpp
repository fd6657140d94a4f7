/*
 * Asks the social client to initialize when the tracker is created, then reports an activation on
 * each resume. If the client is ready the report goes out at once, otherwise a routine waits for
 * it. g_instance holds the tracker whose node outlives scene loads, and initCalled stops a tracker
 * from asking twice.
 */
#include "analytics/social_app_tracker.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {
Handle<SocialAppTracker> g_instance;
}

void SocialAppTracker::Describe(TypeBuilder<SocialAppTracker>& t) {
    t.Field("loader", &SocialAppTracker::loader).State("initCalled", &SocialAppTracker::initCalled);
}
GF_REGISTER(SocialAppTracker)

SocialAppTracker* SocialAppTracker::instance() {
    return g_instance.get();
}

void SocialAppTracker::OnCreated() {
    if (!g_instance || g_instance.get()->isDestroyed()) {
        g_instance = this;
        node()->MarkSurvivesLoads();
    } else {
        node()->Destroy();  // the steps below still run once on the doomed copy
    }
    SocialClient& social = engine().social();
    if (!social.IsInitialized() && !initCalled) {
        social.Initialize();
        initCalled = true;
    }
    if (Node* n = loader.get()) n->SetActive(true);
}

void SocialAppTracker::OnAppPaused(bool paused) {
    log::Info("SocialAppTracker: app paused: {}", paused ? "True" : "False");
    if (paused) return;
    SocialClient& social = engine().social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // initCalled is still false here if the client was already initialized at creation, when no
    // request was needed.
    if (!initCalled) {
        social.Initialize();
        initCalled = true;
    }
    // One waiting routine at most: further resumes before the client is ready add nothing.
    if (scene().routines().IsRunning(pendingActivation_)) return;
    pendingActivation_ = StartRoutine(ActivateWhenInitialized());
}

Routine SocialAppTracker::ActivateWhenInitialized() {
    // The lambda copies this pointer, so the wait polls the client without touching the tracker.
    SocialClient* social = &engine().social();
    co_await WaitUntil{[social] { return social->IsInitialized(); }};
    social->ActivateApp();
}

}  // namespace gf
