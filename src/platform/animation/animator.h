// Plays an animation controller on its node: parameter values, the current state and any
// cross-fade, clip tracks applied to child nodes, clip events, state components and the motion
// callback. Advanced by the AnimationSystem in the engine's Animate phase.
//
// Parameters are set by name or by AnimHash id (compute ids once). Setting a parameter the
// controller does not declare, or of another type, changes nothing and returns false.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/anim_controller.h"
#include "platform/animation/state_component.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace gf {

template <class T>
class TypeBuilder;
class AnimationSystem;

class Animator final : public Component {
    GF_TYPE(Animator)

public:
    static void Describe(TypeBuilder<Animator>& t);
    Animator();
    ~Animator() override;

    /// Content path of the controller under anim/ ("hero/ranged"); read when first enabled.
    std::string controllerPath;
    /// Multiplies every state's speed; 0 holds the pose.
    float speed = 1.0f;
    /// When false (the default), an animator switched off and on again (a pooled enemy coming
    /// back) starts over: parameters at their defaults, in the default state.
    bool keepStateOnDisable = false;

    // --- controller --------------------------------------------------------------------------
    /// Swaps the controller at once, keeping the values of parameters that both declare with
    /// the same name and type, and starts the new controller's default state. Null stops.
    void SetController(const AnimController* controller);
    bool SetController(std::string_view path);
    const AnimController* controller() const { return controller_; }

    // --- parameters --------------------------------------------------------------------------
    bool SetFloat(uint32_t id, float value);
    bool SetInt(uint32_t id, int value);
    bool SetBool(uint32_t id, bool value);
    /// Sets a trigger; it stays set until a transition that tests it fires, then is consumed.
    bool SetTrigger(uint32_t id);
    bool ResetTrigger(uint32_t id);
    float GetFloat(uint32_t id) const;
    int GetInt(uint32_t id) const;
    bool GetBool(uint32_t id) const;
    bool SetFloat(std::string_view name, float value) { return SetFloat(AnimHash(name), value); }
    bool SetInt(std::string_view name, int value) { return SetInt(AnimHash(name), value); }
    bool SetBool(std::string_view name, bool value) { return SetBool(AnimHash(name), value); }
    bool SetTrigger(std::string_view name) { return SetTrigger(AnimHash(name)); }
    bool ResetTrigger(std::string_view name) { return ResetTrigger(AnimHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(AnimHash(name)); }
    int GetInt(std::string_view name) const { return GetInt(AnimHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(AnimHash(name)); }

    // --- playback ----------------------------------------------------------------------------
    /// Jumps to a state (leaving the current one and any cross-fade) at a normalised time.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Fades into a state over `seconds`.
    bool CrossFade(std::string_view state, float seconds);
    /// The state playing (the destination during a cross-fade).
    AnimStateInfo currentState() const;
    bool IsInState(std::string_view state) const;
    bool inTransition() const { return fromState_ >= 0; }
    std::string currentStateName() const;

    /// The first state component of type T made for this animator's controller.
    template <class T>
    T* GetStateComponent() const {
        for (const auto& s : stateComponents_)
            if (auto* t = dynamic_cast<T*>(s.instance.get())) return t;
        return nullptr;
    }

    /// Parameters back to their defaults and the default state from its start.
    void Rebind();

    /// One animation frame of `dt` seconds (the AnimationSystem calls this).
    void Advance(float dt);
    /// Ask the memory for what Advance reads, in three steps a few animators ahead of it, each
    /// reading only what the one before fetched: the animator itself, then its parts,
    /// parameters and node, then the nodes its clips move. They change nothing.
    void PrefetchSelf() const;
    void PrefetchData() const;
    void PrefetchTargets() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Operations for the test driver and the overlay (string arguments, no overloads). Taken
    // by value: an operation's arguments are read into values of its parameter types.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    bool OpPlay(std::string state) { return Play(state); }
    bool OpSetTrigger(std::string name) { return SetTrigger(AnimHash(name)); }
    bool OpSetBool(std::string name, bool v) { return SetBool(AnimHash(name), v); }
    bool OpSetInt(std::string name, int v) { return SetInt(AnimHash(name), v); }
    bool OpSetFloat(std::string name, float v) { return SetFloat(AnimHash(name), v); }
    bool OpSetController(std::string path) { return SetController(std::string_view(path)); }
    // NOLINTEND(performance-unnecessary-value-param)

    // A part of the model the clips move (the controller's part of the same index), with this
    // frame's blend of what the playing clips say of it. Kept small and in one array, the
    // nodes' handles apart in `partNodes_`: the pose walks these for every animator every frame.
    struct Part {
        Vec4 sum{0.0f};
        Node* target = nullptr;  // `partNodes_` as of `bindingsResolvedAt_`
        float weight = 0.0f;
        TrackProperty property = TrackProperty::Position;
    };
    struct PlayingState {
        double normalized = 0.0;  // passes of the clip so far
        double previous = 0.0;    // `normalized` one frame ago
        int index = -1;
        bool fresh = true;  // just entered: events at the very start still to fire
    };
    struct LiveStateComponent {
        int state;
        std::unique_ptr<StateComponent> instance;
    };

    int Param(uint32_t id, ParamType type) const;
    void Bind();
    void EnterState(int index, double time);
    void ExitState(const PlayingState& s);
    void TryTransitions();
    bool ConditionsHold(const Transition& t) const;
    float StateLength(int state) const;
    AnimStateInfo Info(const PlayingState& s) const;
    void Step(PlayingState& s, float dt);
    /// Fires the events of `clip` between two clip times (seconds, counting passes).
    bool FireEvents(const AnimClip& clip, double from, double to, bool loop, bool inclusive);
    void CallEvent(const ClipEvent& event);
    /// Clip weights of a state (blend spaces weigh several), written into `weights_`.
    void StateWeights(int state);
    void Accumulate(const PlayingState& s, float weight);
    /// Adds clip `c` at normalised time `normalized` and weight `w` to the parts' sums.
    void AccumulateClip(size_t c, double normalized, bool loop, float w);
    void SamplePose();
    void StateUpdates();
    void Motion();

    // What every frame reads, together; then what only binding, blend spaces and swaps use.
    const AnimController* controller_ = nullptr;
    PlayingState current_, from_;
    int fromState_ = -1;
    float fadeTime_ = 0.0f, fadeDuration_ = 0.0f;
    uint32_t generation_ = 0;  // moves on with every controller swap and jump, to stop stale loops
    std::vector<Part> parts_;  // one per part of the controller
    // The scene's hierarchy changes when the bound nodes were last looked up: none of them can
    // have gone while that count stays the same.
    uint64_t bindingsResolvedAt_ = ~uint64_t{0};
    std::vector<float> values_;
    std::vector<LiveStateComponent> stateComponents_;

    std::vector<Handle<Node>> partNodes_;  // per part
    std::vector<float> weights_;           // per clip, this frame (blend spaces)
    AnimationSystem* system_ = nullptr;
    bool wasDisabled_ = false;
};

}  // namespace gf
