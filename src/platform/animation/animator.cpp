/*
 * Plays a controller on one node: it moves time on, fires clip events, takes transitions and
 * blends the clips into the poses of the bound nodes. Advance runs these steps in a fixed order
 * each frame, on tables that SetController and Bind have prepared. During a cross-fade two states
 * play, from_ fading out and current_ fading in; a negative fromState_ means no fade. Callbacks
 * may change the state or the controller midway, so such changes raise generation_, and code that
 * has called out compares it with the value it started from and stops if it differs.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator_motion.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {
namespace {

// `c` as the motion callback, or nullptr. Whether a component type takes the callback is kept
// per type in a small table: a failed cross-cast walks the type's bases and compares their
// names, and it ran for every component of every animated node each frame. A slot holds the
// last type that fell on it, so two types sharing one only cost the cast again.
AnimatorMotion* MotionOf(Component* c) {
    struct Kind {
        const std::type_info* type = nullptr;
        bool takesMotion = false;
    };
    static std::array<Kind, 256> kinds;
    const std::type_info* type = &typeid(*c);
    // The low address bits hardly differ between type objects, so they are shifted out to spread
    // the types over the slots.
    Kind& k = kinds[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kinds.size()];
    if (k.type != type) k = {type, dynamic_cast<AnimatorMotion*>(c) != nullptr};
    // Only the yes or no is cached. The cast itself is repeated because its result is a pointer
    // into this particular object.
    return k.takesMotion ? dynamic_cast<AnimatorMotion*>(c) : nullptr;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controllerPath);
    t.Field("speed", &Animator::speed);
    t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    t.State("state", &Animator::currentStateName);
    t.Op("Play", &Animator::OpPlay);
    t.Op("SetTrigger", &Animator::OpSetTrigger);
    t.Op("SetBool", &Animator::OpSetBool);
    t.Op("SetInt", &Animator::OpSetInt);
    t.Op("SetFloat", &Animator::OpSetFloat);
    t.Op("SetController", &Animator::OpSetController);
}

Animator::Animator() = default;
Animator::~Animator() {
    // system_ is set only between OnEnabled and OnDisabled, so this covers an animator destroyed
    // while still enabled.
    if (system_) system_->Remove(this);
}

void Animator::OnEnabled() {
    system_ = engine().GetSystem<AnimationSystem>();
    if (system_) system_->Add(this);
    // The first enabling loads the controller named in the data. A later one starts over from the
    // default state unless keepStateOnDisable is set; a controller set in code before the first
    // enabling is left as it is, because wasDisabled_ is still false.
    if (!controller_ && !controllerPath.empty())
        SetController(std::string_view(controllerPath));
    else if (wasDisabled_ && !keepStateOnDisable)
        Rebind();
    wasDisabled_ = false;
}

void Animator::OnDisabled() {
    // The playing states are not exited here. Their components get OnStateExit when Rebind runs on
    // the next enabling, or not at all for this pause if the state is kept.
    if (system_) system_->Remove(this);
    system_ = nullptr;
    wasDisabled_ = true;
}

void Animator::Rebind() {
    if (!controller_) return;
    // Exit callbacks run before the parameters are reset, so they still see the values the states
    // ended with. The bindings and state components stay, since the controller is the same.
    if (current_.index >= 0) {
        if (fromState_ >= 0) ExitState(from_);
        ExitState(current_);
    }
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i] = controller_->parameters[i].defaultValue;
    fromState_ = -1;
    ++generation_;
    EnterState(controller_->defaultState, 0.0);
}

// --- controller ---------------------------------------------------------------------------------

bool Animator::SetController(std::string_view path) {
    // A disabled animator has no system_, so the engine is asked; this lets a controller be set
    // before the first enabling. On failure the path, controller and state stay as they were.
    auto* system = system_ ? system_ : engine().GetSystem<AnimationSystem>();
    const AnimController* c = system ? system->LoadController(path) : nullptr;
    if (!c) return false;
    controllerPath = std::string(path);
    SetController(c);
    return true;
}

void Animator::SetController(const AnimController* controller) {
    // The old controller must stay in place until its states have exited and its values are
    // copied, as both steps read it through controller_.
    if (controller_ && current_.index >= 0) {
        if (fromState_ >= 0) ExitState(from_);
        ExitState(current_);
    }
    ++generation_;
    std::vector<float> values;
    if (controller) {
        values.reserve(controller->parameters.size());
        for (const ParamDef& p : controller->parameters) {
            float v = p.defaultValue;
            if (controller_) {
                // A value survives the change if the new controller has a parameter of the same
                // hash and type. A Float at 2.5 stays 2.5, but if it has become an Int it starts
                // from the new default.
                const int old = controller_->FindParameter(p.hash);
                if (old >= 0 && controller_->parameters[old].type == p.type) v = values_[old];
            }
            values.push_back(v);
        }
    }
    values_ = std::move(values);
    controller_ = controller;
    fromState_ = -1;
    current_ = {};
    stateComponents_.clear();
    Bind();
    if (!controller_) return;
    // Components are made for every state up front, one set per animator, so each can keep data of
    // its own between visits to its state. This must come before EnterState, which calls those of
    // the default state.
    for (size_t s = 0; s < controller_->states.size(); ++s)
        for (const StateComponentDef& def : controller_->states[s].components) {
            std::unique_ptr<Reflected> made = def.type->create();
            auto* sc = dynamic_cast<StateComponent*>(made.get());
            assert(sc && "the controller's reader accepts state component types only");
            ReadContext ctx(controller_->path);
            for (auto f = def.fields.begin(); f != def.fields.end(); ++f)
                def.type->FindField(f.key())->read(*sc, *f, ctx);  // checked when the file was read
            std::unique_ptr<StateComponent> owned(sc);
            (void)made.release();  // ownership moved to `owned`
            stateComponents_.push_back({static_cast<int>(s), std::move(owned)});
        }
    EnterState(controller_->defaultState, 0.0);
}

void Animator::Bind() {
    parts_.clear();
    partNodes_.clear();
    // A count the scene will not reach, so the first SamplePose resolves all targets.
    bindingsResolvedAt_ = ~uint64_t{0};
    weights_.clear();
    if (!controller_) return;
    weights_.assign(controller_->clips.size(), 0.0f);
    // AccumulateClip uses track.part as an index without checking it, so stale indices must be
    // caught here. On a mismatch parts_ stays empty: SamplePose then returns at once, while
    // states, events and transitions go on running.
    for (const AnimClip& clip : controller_->clips)
        for (const ClipTrack& track : clip.tracks)
            if (track.part >= controller_->parts.size() ||
                controller_->parts[track.part].path != track.path ||
                controller_->parts[track.part].property != track.property) {
                log::Error("{}: clip \"{}\" was changed without its parts indexed again",
                           controller_->path, clip.name);
                return;
            }
    parts_.reserve(controller_->parts.size());
    partNodes_.reserve(controller_->parts.size());
    for (const AnimPart& part : controller_->parts) {
        // A part whose node is missing is still added, with a null target, because parts_ and
        // partNodes_ must line up with the controller's parts. SamplePose skips it.
        Node* target = node()->FindRelative(part.path);
        if (!target)
            log::Error("{}: clip \"{}\" animates \"{}\", which is not below \"{}\"",
                       controller_->path, controller_->clips[part.clip].name, part.path,
                       node()->Path());
        parts_.push_back({Vec4(0.0f), target, 0.0f, part.property});
        partNodes_.emplace_back(target);
    }
}

// --- parameters ---------------------------------------------------------------------------------

int Animator::Param(uint32_t id, ParamType type) const {
    // An unknown id and a parameter of another type both give -1, so the setters change nothing
    // and return false, and the getters return zero or false.
    if (!controller_) return -1;
    const int i = controller_->FindParameter(id);
    return i >= 0 && controller_->parameters[i].type == type ? i : -1;
}

bool Animator::SetFloat(uint32_t id, float value) {
    const int i = Param(id, ParamType::Float);
    if (i >= 0) values_[i] = value;
    return i >= 0;
}
bool Animator::SetInt(uint32_t id, int value) {
    const int i = Param(id, ParamType::Int);
    // All parameters share one float array, so integers are exact only up to 16777216 in
    // magnitude.
    if (i >= 0) values_[i] = static_cast<float>(value);
    return i >= 0;
}
bool Animator::SetBool(uint32_t id, bool value) {
    const int i = Param(id, ParamType::Bool);
    if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
    return i >= 0;
}
bool Animator::SetTrigger(uint32_t id) {
    const int i = Param(id, ParamType::Trigger);
    if (i >= 0) values_[i] = 1.0f;
    return i >= 0;
}
bool Animator::ResetTrigger(uint32_t id) {
    const int i = Param(id, ParamType::Trigger);
    if (i >= 0) values_[i] = 0.0f;
    return i >= 0;
}
float Animator::GetFloat(uint32_t id) const {
    const int i = Param(id, ParamType::Float);
    return i >= 0 ? values_[i] : 0.0f;
}
int Animator::GetInt(uint32_t id) const {
    const int i = Param(id, ParamType::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
bool Animator::GetBool(uint32_t id) const {
    int i = Param(id, ParamType::Bool);
    // Triggers can be read as bools too: true from SetTrigger until a transition uses it up or
    // ResetTrigger clears it.
    if (i < 0) i = Param(id, ParamType::Trigger);
    return i >= 0 && values_[i] != 0.0f;
}

// --- states -------------------------------------------------------------------------------------

float Animator::StateLength(int state) const {
    // For a blend space this reads weights_, so StateWeights must have run for the same state just
    // before, as Step does.
    const StateDef& s = controller_->states[state];
    if (s.clip >= 0) return controller_->clips[s.clip].length;
    // An empty state counts as one second long, which gives Step a divisor and lets exit times
    // work as seconds at normal speed.
    if (s.blend.empty()) return 1.0f;
    // A blend space lasts as long as its clips, weighed as they play now.
    float length = 0.0f;
    // With weights 0.25 and 0.75 on clips of 1 s and 2 s the length is 0.25 + 1.5 = 1.75 s.
    for (const BlendMotion& m : s.blend)
        length += weights_[m.clip] * controller_->clips[m.clip].length;
    return length > 0.0f ? length : controller_->clips[s.blend.front().clip].length;
}

AnimStateInfo Animator::Info(const PlayingState& s) const {
    AnimStateInfo info;
    if (!controller_ || s.index < 0) return info;
    const StateDef& def = controller_->states[s.index];
    info.name = def.name;
    info.hash = def.hash;
    // Not wrapped for looping states: 2.5 means halfway through the third pass.
    info.normalizedTime = static_cast<float>(s.normalized);
    info.loop = def.loop;
    // Blend spaces report 0 here, unlike StateLength, which weighs their clips.
    info.length = def.clip >= 0 ? controller_->clips[def.clip].length : 0.0f;
    return info;
}

AnimStateInfo Animator::currentState() const {
    return Info(current_);
}

bool Animator::IsInState(std::string_view state) const {
    return controller_ && current_.index >= 0 && controller_->states[current_.index].name == state;
}

std::string Animator::currentStateName() const {
    return controller_ && current_.index >= 0 ? controller_->states[current_.index].name
                                              : std::string();
}

void Animator::EnterState(int index, double normalized) {
    // Both times start equal and the state is marked fresh, so the first Step also fires an event
    // lying exactly on the start time.
    current_ = {normalized, normalized, index, true};
    const uint32_t generation = generation_;
    const AnimStateInfo info = Info(current_);
    for (auto& sc : stateComponents_)
        if (sc.state == index) {
            sc.instance->OnStateEnter(*this, info);
            // The callback may have played another state or replaced the controller, which clears
            // stateComponents_, so the loop must not touch its iterator again.
            if (generation != generation_) return;
        }
}

void Animator::ExitState(const PlayingState& s) {
    const AnimStateInfo info = Info(s);
    for (auto& sc : stateComponents_)
        if (sc.state == s.index) sc.instance->OnStateExit(*this, info);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return false;
    const int index = controller_->FindState(AnimHash(state));
    if (index < 0) return false;
    // A fade in progress is cut short: its source exits first, then the current state. Playing the
    // state that is already current exits and enters it again, and parameters keep their values.
    if (fromState_ >= 0) ExitState(from_);
    fromState_ = -1;
    ExitState(current_);
    ++generation_;
    EnterState(index, normalizedTime);
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds) {
    if (!controller_) return false;
    const int index = controller_->FindState(AnimHash(state));
    if (index < 0) return false;
    // Sending these to Play keeps fadeDuration_ above zero during a fade, and SamplePose divides
    // by it.
    if (seconds <= 0.0f) return Play(state);
    // Only two states can play at once. If A is fading to B when C is asked for, A exits now and
    // its share of the pose goes with it, while B becomes the source. B gets its OnStateExit when
    // the new fade ends.
    if (fromState_ >= 0) ExitState(from_);
    from_ = current_;
    fromState_ = from_.index;
    fadeTime_ = 0.0f;
    fadeDuration_ = seconds;
    ++generation_;
    EnterState(index, 0.0);
    return true;
}

bool Animator::ConditionsHold(const Transition& t) const {
    // All conditions must hold, and an empty list holds at once, so a transition may depend on its
    // exit time alone. Equals compares floats exactly, which suits ints and bools.
    for (const Condition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.0f;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TryTransitions() {
    if (fromState_ >= 0) return;  // a cross-fade runs to its end before the next one
    // The first transition that passes wins, so the order of the list is its priority, with
    // any-state ones ahead.
    for (const Transition& t : controller_->transitions) {
        if (t.from >= 0 && t.from != current_.index) continue;
        if (t.from < 0 && t.to == current_.index && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            // Example for a loop with exit time 0.75: a step from 1.70 to 1.80 gives floor(1.05) =
            // 1 against floor(0.95) = 0, so it is reached. The next step, to 1.90, gives 1 against
            // 1 and is not. The conditions must therefore hold in the frame of the crossing, or
            // the transition waits for the next pass.
            const bool loop = controller_->states[current_.index].loop;
            // A looping state passes its exit time once per pass; elsewhere it stays past it.
            const bool reached = loop && t.exitTime < 1.0f
                                     ? std::floor(current_.normalized - t.exitTime) >
                                           std::floor(current_.previous - t.exitTime)
                                     : current_.normalized >= t.exitTime;
            if (!reached) continue;
        }
        if (!ConditionsHold(t)) continue;
        // Triggers are used up only by the transition that fires. One whose other conditions fail
        // leaves its trigger set for a later frame.
        for (const Condition& c : t.conditions)
            if (controller_->parameters[c.parameter].type == ParamType::Trigger)
                values_[c.parameter] = 0.0f;
        if (t.duration > 0.0f) {
            CrossFade(controller_->states[t.to].name, t.duration);
        } else {
            // No fade is running here, so the current state is the only one to exit.
            ExitState(current_);
            ++generation_;
            EnterState(t.to, 0.0);
        }
        return;
    }
}

// --- playback -----------------------------------------------------------------------------------

void Animator::StateWeights(int state) {
    // weights_ is one scratch table shared by all states and holds those of the last call, so
    // callers fill it right before reading it.
    std::fill(weights_.begin(), weights_.end(), 0.0f);
    const StateDef& s = controller_->states[state];
    if (s.clip >= 0) {
        weights_[s.clip] = 1.0f;
        return;
    }
    if (s.blend.empty()) return;
    const float x = values_[s.blendX];
    if (s.blendY < 0) {
        // 1-D: between the two motions on either side of x, held at the ends.
        const BlendMotion* lo = nullptr;
        // With motions at 0, 2 and 6 and x = 3, lo is 2, hi is 6 and f is 0.25, giving weights
        // 0.75 and 0.25. At x = 8 there is no hi, so both become the motion at 6, the span is 0
        // and it gets the full weight.
        const BlendMotion* hi = nullptr;
        for (const BlendMotion& m : s.blend) {
            if (m.position.x <= x && (!lo || m.position.x > lo->position.x)) lo = &m;
            if (m.position.x >= x && (!hi || m.position.x < hi->position.x)) hi = &m;
        }
        if (!lo) lo = hi;
        if (!hi) hi = lo;
        const float span = hi->position.x - lo->position.x;
        const float f = span > 0.0f ? (x - lo->position.x) / span : 0.0f;
        // Added rather than assigned, because lo and hi may use the same clip.
        weights_[lo->clip] += 1.0f - f;
        weights_[hi->clip] += f;
        return;
    }
    // 2-D: inverse squared distance, exact on a motion's own point.
    const Vec2 p(x, values_[s.blendY]);
    float total = 0.0f;
    for (const BlendMotion& m : s.blend) {
        const Vec2 d = p - m.position;
        const float d2 = glm::dot(d, d);
        // On a motion's own point the inverse distance would blow up, so that motion takes all the
        // weight and the shares already added are wiped.
        if (d2 < 1e-8f) {
            std::fill(weights_.begin(), weights_.end(), 0.0f);
            weights_[m.clip] = 1.0f;
            return;
        }
        // Motions at distances 1 and 2 add 1 and 0.25; divided by the total of 1.25 they weigh 0.8
        // and 0.2.
        weights_[m.clip] += 1.0f / d2;
        total += 1.0f / d2;
    }
    for (float& w : weights_) w /= total;
}

void Animator::Step(PlayingState& s, float dt) {
    const StateDef& def = controller_->states[s.index];
    // A state of one clip weighs that clip alone: no table of weights to fill and search.
    if (def.clip < 0) StateWeights(s.index);
    const float length = StateLength(s.index);
    s.previous = s.normalized;
    // A step of 0.1 s at state speed 1.5 and animator speed 1 in a 0.5 s state adds 0.3. The sum
    // is kept in double so that small steps still count after many loops.
    s.normalized += static_cast<double>(dt) * def.speed * speed / length;
    // The flag is read and cleared before any event fires, because a handler may replace the state
    // that s refers to.
    const bool inclusive = s.fresh;
    s.fresh = false;
    // Events come from the clip that weighs most (all of a plain state's one clip).
    int clip = def.clip;
    if (clip < 0)
        for (size_t c = 0; c < weights_.size(); ++c)
            if (weights_[c] > 0.0f && (clip < 0 || weights_[c] > weights_[clip]))
                clip = static_cast<int>(c);
    if (clip < 0) return;
    const AnimClip& ac = controller_->clips[clip];
    // Normalised time is scaled by this clip's own length, not the blended one, so events follow
    // the point at which AccumulateClip samples the clip.
    FireEvents(ac, s.previous * ac.length, s.normalized * ac.length, def.loop, inclusive);
}

bool Animator::FireEvents(const AnimClip& clip, double from, double to, bool loop, bool inclusive) {
    // Time running backwards fires no events. The result is false only when a handler changed the
    // state or the node is gone.
    if (clip.events.empty() || to < from) return true;
    const uint32_t generation = generation_;
    const double len = clip.length;
    auto fire = [&](double lo, bool loInclusive, double hi) {
        for (const ClipEvent& e : clip.events) {
            if ((loInclusive ? e.time >= lo : e.time > lo) && e.time <= hi) {
                CallEvent(e);
                if (generation != generation_ || !node() || node()->isDestroyed()) return false;
            }
        }
        return true;
    };
    // Without looping, time goes on past the end, so the window is cut at the clip's length and
    // closed once playback starts from there.
    if (!loop) return from >= len ? true : fire(from, inclusive, std::min(to, len));
    // For a 1 s clip, a step from 0.9 to 1.2 covers two passes: after 0.9 up to 1.0, then 0.0 to
    // 0.2. Later passes include their start, so an event at 0 fires on each wrap; the first
    // excludes it unless the state is fresh, so nothing fires twice across steps.
    const double p0 = std::floor(from / len), p1 = std::floor(to / len);
    // A frame never spans more than a few passes; a stall is capped rather than replayed in full.
    for (double p = p0; p <= std::min(p1, p0 + 8.0); p += 1.0) {
        const double lo = p == p0 ? from - p * len : 0.0;
        const double hi = p == p1 ? to - p * len : len;
        if (!fire(lo, p == p0 ? inclusive : true, hi)) return false;
    }
    return true;
}

void Animator::CallEvent(const ClipEvent& event) {
    static const Json kNoArguments = Json::array();
    bool handled = false;
    Node* n = node();
    // Every component that has the operation gets the event, not just the first. The loop goes by
    // index and rereads the size because a handler may add components.
    for (size_t i = 0; i < n->components().size(); ++i) {
        Component* c = n->components()[i].get();
        if (c->isDestroyed()) continue;
        const OpInfo* op = c->typeInfo().FindOp(event.function);
        if (!op) continue;
        handled = true;
        ReadContext ctx("animation event");
        // An operation without parameters gets an empty list, so arguments authored on the event
        // do not matter to it.
        const OpResult r = op->call(*c, op->arity == 0 ? kNoArguments : event.args, ctx);
        if (!r.ok)
            log::Error("{}: event \"{}\" on {} of \"{}\": {}", controller_ ? controller_->path : "",
                       event.function, c->typeInfo().name, n->Path(), r.error);
    }
    if (!handled)
        log::Error("{}: event \"{}\" has no handler on \"{}\"",
                   controller_ ? controller_->path : "", event.function, n->Path());
}

void Animator::Accumulate(const PlayingState& s, float weight) {
    const StateDef& def = controller_->states[s.index];
    if (def.clip >= 0) {
        AccumulateClip(static_cast<size_t>(def.clip), s.normalized, def.loop, weight);
        return;
    }
    // Computed again because Step may have left the other fading state's weights in the table, and
    // handlers may have changed the parameters since.
    StateWeights(s.index);
    for (size_t c = 0; c < weights_.size(); ++c)
        AccumulateClip(c, s.normalized, def.loop, weights_[c] * weight);
}

void Animator::AccumulateClip(size_t c, double normalized, bool loop, float w) {
    if (w <= 0.0f) return;
    const AnimClip& clip = controller_->clips[c];
    // A looping time of 2.25 samples at 0.25 of the clip; without looping it is held at 1, the
    // last pose.
    const double n = loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
    const float t = static_cast<float>(n) * clip.length;
    for (const ClipTrack& track : clip.tracks) {
        Part& b = parts_[track.part];
        if (track.property == TrackProperty::Rotation) {
            Quat q = track.SampleRotation(t);
            Vec4 v(q.x, q.y, q.z, q.w);
            // q and -q are the same rotation, but adding opposite signs would cancel out. Each
            // sample is flipped to the side of the sum so far.
            if (glm::dot(v, b.sum) < 0.0f) v = -v;
            b.sum += v * w;
        } else {
            b.sum += Vec4(track.SampleVector(t), 0.0f) * w;
        }
        b.weight += w;
    }
}

void Animator::SamplePose() {
    if (parts_.empty()) return;
    for (Part& b : parts_) b.sum = Vec4(0.0f), b.weight = 0.0f;
    // Looked up again only once a node somewhere has left its parent (moved or taken away):
    // a look-up per bound part and frame was a tenth of the animation's cost.
    if (const uint64_t changes = node()->scene().hierarchyChanges();
        changes != bindingsResolvedAt_) {
        for (size_t i = 0; i < parts_.size(); ++i) parts_[i].target = partNodes_[i].get();
        bindingsResolvedAt_ = changes;
    }
    // At 0.1 s into a 0.4 s fade, the source weighs 0.75 and the current state 0.25.
    const float fade = fromState_ >= 0 ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    if (fromState_ >= 0) Accumulate(from_, 1.0f - fade);
    Accumulate(current_, fade);
    for (Part& b : parts_) {
        Node* target = b.target;
        // A part that no playing clip moves is left untouched, so other code can pose it.
        if (!target || b.weight <= 0.0f) continue;
        // A part that only some of the playing clips move keeps the rest of its pose.
        const float rest = std::max(0.0f, 1.0f - b.weight);
        // With a weight of 0.25, the sum already holds a quarter of the clip's value, and three
        // quarters of the node's present value are added. At full weight the rest is 0 and the
        // clips decide alone.
        switch (b.property) {
            case TrackProperty::Position:
                target->SetLocalPosition(Vec3(b.sum) + target->localPosition() * rest);
                break;
            case TrackProperty::Scale:
                target->SetLocalScale(Vec3(b.sum) + target->localScale() * rest);
                break;
            case TrackProperty::Rotation: {
                const Quat q = target->localRotation();
                Vec4 v(q.x, q.y, q.z, q.w);
                if (glm::dot(v, b.sum) < 0.0f) v = -v;
                const Vec4 r = b.sum + v * rest;
                // A weighted sum of unit quaternions is shorter than one, so it must be
                // normalised. Quat takes w first, whereas the Vec4 holds it last.
                target->SetLocalRotation(glm::normalize(Quat(r.w, r.x, r.y, r.z)));
                break;
            }
        }
    }
}

void Animator::StateUpdates() {
    const uint32_t generation = generation_;
    for (auto& sc : stateComponents_) {
        // While a state fades into itself, its components match here and are updated once, with
        // the newer playback's time.
        if (sc.state == current_.index)
            sc.instance->OnStateUpdate(*this, Info(current_));
        else if (fromState_ >= 0 && sc.state == from_.index)
            sc.instance->OnStateUpdate(*this, Info(from_));
        if (generation != generation_) return;
    }
}

void Animator::Motion() {
    Node* n = node();
    if (!AnimatorMotion::AnyOn(*n)) return;
    // An index and a fresh size each turn, since a callback may add components to the node.
    for (size_t i = 0; i < n->components().size(); ++i) {
        Component* c = n->components()[i].get();
        AnimatorMotion* m = MotionOf(c);  // by type first: most components take no motion
        if (m && !c->isDestroyed() && c->isActiveAndEnabled()) m->OnAnimatorMotion(*this);
    }
}

namespace {

// Every cache line of an object, for the memory to fetch while other work goes on.
void PrefetchLines(const void* p, size_t size) {
    const auto* c = static_cast<const char*>(p);
    // The object need not start on a line boundary, so steps of 64 can miss its last line; the
    // fetch of the last byte covers that. The size must be above zero, which the callers see to.
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(c + at);
    __builtin_prefetch(c + size - 1);
}

}  // namespace

void Animator::PrefetchSelf() const {
    PrefetchLines(this, sizeof(Animator));
}

void Animator::PrefetchData() const {
    // Reads the animator's own members, so it pays off only once PrefetchSelf has brought those
    // in.
    if (!parts_.empty()) PrefetchLines(parts_.data(), parts_.size() * sizeof(Part));
    if (!values_.empty()) __builtin_prefetch(values_.data());
    if (const Node* n = node()) n->PrefetchLocalPose();
}

void Animator::PrefetchTargets() const {
    for (const Part& p : parts_) {
        if (!p.target) continue;
        if (p.property == TrackProperty::Position)
            p.target->PrefetchLocalPose();
        else
            p.target->PrefetchLocalRotation();
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || current_.index < 0) return;
    const uint32_t generation = generation_;
    if (fromState_ >= 0) {
        // The fading source moves on first, so its events come before those of the current state.
        // If a handler changes the state, the rest of this frame's work is dropped and the nodes
        // keep their pose until the next one.
        Step(from_, dt);
        if (generation != generation_) return;
        fadeTime_ += dt;
    }
    Step(current_, dt);
    if (generation != generation_ || !controller_) return;
    if (fromState_ >= 0 && fadeTime_ >= fadeDuration_) {
        // Cleared before the callback, so that a handler calling Play or CrossFade does not exit
        // the source a second time.
        fromState_ = -1;
        ExitState(from_);
        if (generation != generation_) return;
    }
    // Comes after the time step, so exit times see this frame's movement, and before sampling, so
    // a state entered without a fade shows at once. A new fade starts at 0 and still shows the old
    // state in full.
    TryTransitions();
    // Enter and exit callbacks may have taken the controller away. A mere change of state goes on
    // to be sampled.
    if (!controller_) return;
    SamplePose();
    StateUpdates();
    Motion();
}

GF_REGISTER(Animator)

}  // namespace gf
