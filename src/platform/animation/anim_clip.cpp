#include "platform/animation/anim_clip.h"

namespace gf {

namespace {

// The steps of glm::slerp that depend on the two keys only, in its own order and operations, so
// that a sample from them rounds exactly as glm::slerp does.
SlerpArc ArcBetween(const Quat& x, const Quat& y) {
    SlerpArc arc;
    float cosTheta = glm::dot(x, y);
    if (cosTheta < 0.0f) {
        arc.flip = true;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - glm::epsilon<float>()) {
        arc.kind = SlerpArc::Kind::Linear;
        return arc;
    }
    arc.kind = SlerpArc::Kind::Arc;
    arc.angle = glm::acos(cosTheta);
    arc.sinAngle = glm::sin(arc.angle);
    return arc;
}

}  // namespace

void ClipTrack::Prepare() {
    if (keys.empty()) return;
    keys.front().arc = {};
    for (size_t i = 1; i < keys.size(); ++i)
        keys[i].arc = property == TrackProperty::Rotation
                          ? ArcBetween(keys[i - 1].rotation, keys[i].rotation)
                          : SlerpArc{};
}

}  // namespace gf
