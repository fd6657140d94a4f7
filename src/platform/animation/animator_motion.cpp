#include "platform/animation/animator_motion.h"

#include <algorithm>
#include <vector>

#include "platform/scene/component.h"

namespace gf {
namespace {

struct Registered {
    AnimatorMotion* motion;
    // The component the callback is part of, found on first use: while the callback's own
    // constructor runs the object is not yet complete, so it cannot be asked then.
    const Component* component = nullptr;
    bool looked = false;
};

// Never freed: a callback may outlive the statics of this file at exit.
std::vector<Registered>& Registry() {
    static auto* registry = new std::vector<Registered>();
    return *registry;
}

}  // namespace

AnimatorMotion::AnimatorMotion() {
    Registry().push_back({this});
}

AnimatorMotion::AnimatorMotion(const AnimatorMotion& /*other*/) : AnimatorMotion() {}

AnimatorMotion::~AnimatorMotion() {
    auto& registry = Registry();
    const auto it = std::find_if(registry.begin(), registry.end(),
                                 [this](const Registered& r) { return r.motion == this; });
    if (it == registry.end()) return;
    *it = registry.back();
    registry.pop_back();
}

bool AnimatorMotion::AnyOn(const Node& node) {
    for (Registered& r : Registry()) {
        if (!r.looked) {
            r.component = dynamic_cast<const Component*>(r.motion);
            r.looked = true;
        }
        if (r.component && r.component->node() == &node) return true;
    }
    return false;
}

}  // namespace gf
