#include "platform/scene/component.h"

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {

Component::~Component() = default;

Scene& Component::scene() const {
    return node_->scene();
}
Engine& Component::engine() const {
    return node_->scene().engine();
}
const Time& Component::time() const {
    return engine().time();
}
Random& Component::random() const {
    return node_->scene().random();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->awake_ || !node_->activeInHierarchy() || !created_ || destroyPending_)
        return;
    if (enabled && !live_)
        node_->scene().EnableComponent(this);
    else if (!enabled && live_)
        node_->scene().DisableComponent(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    // Switching a node off stops its routines; one started while it is off would never stop.
    if (!node_->activeInHierarchy() || destroyPending_) {
        log::Error("{} on {}: a routine cannot start while the node is inactive", typeInfo().name,
                   node_->Path());
        return {};
    }
    return scene().routines().Start(std::move(routine), id(), time());
}

void Component::StopRoutine(RoutineId id) {
    scene().routines().Stop(id);
}

void Component::StopAllRoutines() {
    scene().routines().StopAll(id());
}

uint64_t Component::CallLater(float seconds, std::function<void()> fn, bool realTime) {
    const Time& t = time();
    const double now = realTime ? t.unscaledTime : t.time;
    return scene().delayedCalls().Schedule(id(), now + seconds, realTime, std::move(fn));
}

void Component::CancelCall(uint64_t callId) {
    scene().delayedCalls().Cancel(callId);
}

void Component::CancelAllCalls() {
    scene().delayedCalls().CancelAll(id());
}

void Component::Destroy() {
    if (node_) node_->scene().QueueDestroy(this);
}

}  // namespace gf
