// A clip: keyframe tracks that move child nodes of the animated node, and events at clip times.
// Clips belong to a controller (anim_controller.h) and are immutable once loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/math.h"

namespace gf {

enum class TrackProperty { Position, Rotation, Scale };

/// What a slerp from one rotation key to the next works out from the two keys alone, kept with
/// the later key: the arc's angle and its sine. Only the two sines of the sample's own
/// fractions of the arc are left for each frame.
struct SlerpArc {
    enum class Kind : uint8_t { Unknown, Linear, Arc };
    Kind kind = Kind::Unknown;  // Unknown: not worked out (or the keys changed since)
    bool flip = false;          // the later key is taken negated, the short way round
    float angle = 0.0f;
    float sinAngle = 0.0f;
};

/// One key of a track; rotations keep the quaternion in `rotation`, the others use `value`.
struct TrackKey {
    float time = 0.0f;
    Vec3 value{0.0f};
    Quat rotation{1, 0, 0, 0};
    SlerpArc arc{};  // from the key before (rotation tracks, set by ClipTrack::Prepare)
};

/// Local position, rotation or scale of the node at `path` below the animated node ("" is the
/// animated node itself), linear between keys and held before the first and after the last.
struct ClipTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<TrackKey> keys;  // sorted by time, at least one
    /// The controller's part this track moves (AnimController::IndexParts).
    uint32_t part = 0;

    Vec3 SampleVector(float time) const;
    /// glm::slerp between the keys on either side of `time`, bit for bit.
    Quat SampleRotation(float time) const;
    /// Works out each rotation key's arc from the one before; done once the clip is read (by
    /// AnimController::IndexParts). A track built or changed in code without it samples
    /// through glm::slerp itself, to the same result.
    void Prepare();
};

// Sampled in the caller: returned from a call, a rotation came back in two halves that the
// caller then read whole, and waiting for that was a third of adding a clip to a pose.

/// Index of the key at or after `time` (1..n-1), with the blend factor from the previous one.
inline size_t TrackSegment(const std::vector<TrackKey>& keys, float time, float& s) {
    size_t i = 1;
    while (i + 1 < keys.size() && keys[i].time < time) ++i;
    const float span = keys[i].time - keys[i - 1].time;
    s = span > 0.0f ? glm::clamp((time - keys[i - 1].time) / span, 0.0f, 1.0f) : 1.0f;
    return i;
}

inline Vec3 ClipTrack::SampleVector(float time) const {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    float s = 0.0f;
    const size_t i = TrackSegment(keys, time, s);
    return glm::mix(keys[i - 1].value, keys[i].value, s);
}

inline Quat ClipTrack::SampleRotation(float time) const {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().rotation;
    if (time >= keys.back().time) return keys.back().rotation;
    float s = 0.0f;
    const size_t i = TrackSegment(keys, time, s);
    const Quat& x = keys[i - 1].rotation;
    const SlerpArc& arc = keys[i].arc;
    if (arc.kind == SlerpArc::Kind::Unknown) return glm::slerp(x, keys[i].rotation, s);
    const Quat z = arc.flip ? -keys[i].rotation : keys[i].rotation;
    if (arc.kind == SlerpArc::Kind::Linear)
        return Quat(glm::mix(x.w, z.w, s), glm::mix(x.x, z.x, s), glm::mix(x.y, z.y, s),
                    glm::mix(x.z, z.z, s));
    return (glm::sin((1.0f - s) * arc.angle) * x + glm::sin(s * arc.angle) * z) / arc.sinAngle;
}

/// At `time` seconds into the clip, calls the operation `function` on every component of the
/// animated node that declares it (enabled or not, as long as it is not destroyed); `args` is
/// [] or a one-element array (int, float or string), passed when the operation takes one.
struct ClipEvent {
    float time = 0.0f;
    std::string function;
    nlohmann::json args = nlohmann::json::array();
};

struct AnimClip {
    std::string name;
    /// Seconds; at least a tiny positive number so normalised time is defined.
    float length = 1.0f;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time
};

}  // namespace gf
