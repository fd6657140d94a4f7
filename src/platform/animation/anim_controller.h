// An animation controller: parameters, clips, states and the transitions between them, loaded
// from a JSON file under content/anim/ (format in docs/animation.md). Shared, immutable once
// loaded; every Animator that uses it keeps its own parameter values and playback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/anim_clip.h"
#include "platform/math/math.h"

namespace gf {

class TypeInfo;

/// FNV-1a of a parameter or state name; compute once and keep (the game's "parameter ids").
constexpr uint32_t AnimHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

enum class ParamType { Float, Int, Bool, Trigger };

struct ParamDef {
    std::string name;
    uint32_t hash = 0;
    ParamType type = ParamType::Float;
    float defaultValue = 0.0f;  // ints, bools and triggers as 0/1
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct Transition {
    int from = -1;  // state index; -1 from any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state from which the transition may fire.
    float exitTime = 1.0f;
    /// Seconds of cross-fade.
    float duration = 0.0f;
    /// Any-state transitions only: may restart the state that is already playing.
    bool canTransitionToSelf = false;
};

/// One clip of a blend space, placed at a point of the (xValue, yValue) plane.
struct BlendMotion {
    int clip = 0;
    Vec2 position{0.0f};
};

/// A state component to create for each animator, with the authored field values.
struct StateComponentDef {
    const TypeInfo* type = nullptr;
    nlohmann::json fields;
};

struct StateDef {
    std::string name;
    uint32_t hash = 0;
    int clip = -1;  // -1 with a blend space, or for an empty state
    float speed = 1.0f;
    bool loop = true;
    /// Blend space: the clips blended by the parameters `blendX` (and `blendY`, -1 for 1-D).
    std::vector<BlendMotion> blend;
    int blendX = -1, blendY = -1;
    std::vector<StateComponentDef> components;
};

/// A part of the model that some clip moves: one node (by its path below the animated node) and
/// one of its properties. Every animator of the controller binds one node per part.
struct AnimPart {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    int clip = 0;  // the first clip that moves it
};

class AnimController {
public:
    /// Reads a controller; on failure returns nullptr and appends "file: /json/path: message"
    /// lines to `errors`.
    static std::unique_ptr<AnimController> FromJson(const nlohmann::json& j,
                                                    const std::string& file,
                                                    std::vector<std::string>& errors);

    std::string path;  // content path under anim/, without ".json"
    std::vector<ParamDef> parameters;
    std::vector<AnimClip> clips;
    std::vector<StateDef> states;
    std::vector<Transition> transitions;  // any-state ones first, then in file order
    int defaultState = 0;
    /// Every part the clips move, in the order the clips first name them.
    std::vector<AnimPart> parts;

    /// Fills `parts` and each track's `part` from the clips, and prepares each track's keys
    /// (ClipTrack::Prepare). Done once a file is read, so that an animator finds a track's part
    /// without a look-up of its own; clips built or changed in code call it again.
    void IndexParts();

    int FindParameter(uint32_t hash) const;
    int FindState(uint32_t hash) const;
    int FindClip(std::string_view name) const;
};

}  // namespace gf
