#include "platform/animation/anim_clip.h"

namespace gf {

namespace {

/// Index of the key at or after `time` (1..n-1), with the blend factor from the previous one.
size_t Segment(const std::vector<TrackKey>& keys, float time, float& s) {
    size_t i = 1;
    while (i + 1 < keys.size() && keys[i].time < time) ++i;
    const float span = keys[i].time - keys[i - 1].time;
    s = span > 0.0f ? glm::clamp((time - keys[i - 1].time) / span, 0.0f, 1.0f) : 1.0f;
    return i;
}

}  // namespace

Vec3 ClipTrack::SampleVector(float time) const {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    float s = 0.0f;
    const size_t i = Segment(keys, time, s);
    return glm::mix(keys[i - 1].value, keys[i].value, s);
}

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

Quat ClipTrack::SampleRotation(float time) const {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().rotation;
    if (time >= keys.back().time) return keys.back().rotation;
    float s = 0.0f;
    const size_t i = Segment(keys, time, s);
    const Quat& x = keys[i - 1].rotation;
    const SlerpArc& arc = keys[i].arc;
    if (arc.kind == SlerpArc::Kind::Unknown) return glm::slerp(x, keys[i].rotation, s);
    const Quat z = arc.flip ? -keys[i].rotation : keys[i].rotation;
    if (arc.kind == SlerpArc::Kind::Linear)
        return Quat(glm::mix(x.w, z.w, s), glm::mix(x.x, z.x, s), glm::mix(x.y, z.y, s),
                    glm::mix(x.z, z.z, s));
    return (glm::sin((1.0f - s) * arc.angle) * x + glm::sin(s * arc.angle) * z) / arc.sinAngle;
}

}  // namespace gf
