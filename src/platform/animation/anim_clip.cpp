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

Quat ClipTrack::SampleRotation(float time) const {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().rotation;
    if (time >= keys.back().time) return keys.back().rotation;
    float s = 0.0f;
    const size_t i = Segment(keys, time, s);
    return glm::slerp(keys[i - 1].rotation, keys[i].rotation, s);
}

}  // namespace gf
