/*
 * Turns a controller's JSON into an AnimController whose parts refer to each other by index
 * instead of by name. FromJson reads the sections in dependency order: parameters and clips first,
 * then the states that name them, then the transitions that name states and parameters, and last
 * the default state. Each reader returns false at the first problem, after recording it at its
 * JSON path, and the whole load is then given up. The Find methods resolve names both during the
 * load and afterwards, so the lists must keep their order once something has stored an index into
 * them. IndexParts finishes by giving tracks their shared part numbers and preparing their
 * rotation arcs.
 */
#include "platform/animation/anim_controller.h"

#include <algorithm>
#include <initializer_list>

#include "platform/animation/state_component.h"
#include "platform/reflect/codec.h"

namespace gf {

namespace {

/// Reading helpers over one file; every failure is recorded at its JSON path.
struct Reader {
    ReadContext& ctx;

    bool Object(const Json& j) {
        if (j.is_object()) return true;
        ctx.Error(std::string("expected an object, got ") += JsonKind(j));
        return false;
    }
    bool Array(const Json& j) {
        if (j.is_array()) return true;
        ctx.Error(std::string("expected an array, got ") += JsonKind(j));
        return false;
    }
    // Refuses a misspelt key instead of letting a default stand in for it silently. `j` must
    // already be known to be an object, because an iterator over anything else has no key; callers
    // therefore test Object first.
    bool Keys(const Json& j, std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(),
                             [&](const char* a) { return it.key() == a; })) {
                ctx.Error("unknown key \"" + it.key() + "\"");
                return false;
            }
        return true;
    }
    // A missing optional key counts as success and leaves `out` as it was, so callers set the
    // default beforehand. A key that is present has to read correctly even when it is optional. A
    // missing key is reported at the enclosing object, a bad value at the key itself.
    template <class T>
    bool Get(const Json& j, const char* key, T& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) ctx.Error(std::string("missing \"") + key + "\"");
            return !required;
        }
        ReadContext::Scope s(ctx, key);
        return Codec<T>::Read(*it, out, ctx);
    }
};

// Parameters are stored in file order, and conditions and blends later keep positions in this
// list.
bool ReadParameters(Reader& r, const Json& j, AnimController& c) {
    if (!r.Array(j)) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(r.ctx, i);
        const Json& p = j[i];
        if (!r.Object(p) || !r.Keys(p, {"name", "type", "default"})) return false;
        ParamDef def;
        std::string type;
        if (!r.Get(p, "name", def.name, true) || !r.Get(p, "type", type, true)) return false;
        if (type == "float")
            def.type = ParamType::Float;
        else if (type == "int")
            def.type = ParamType::Int;
        else if (type == "bool")
            def.type = ParamType::Bool;
        else if (type == "trigger")
            def.type = ParamType::Trigger;
        else {
            ReadContext::Scope st(r.ctx, "type");
            r.ctx.Error("unknown parameter type \"" + type + "\" (float, int, bool or trigger)");
            return false;
        }
        // Defaults of all types end up as one float: true becomes 1 and false 0, and anything else
        // is read as a number.
        if (auto it = p.find("default"); it != p.end()) {
            ReadContext::Scope sd(r.ctx, "default");
            if (it->is_boolean())
                def.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
            else if (!Codec<float>::Read(*it, def.defaultValue, r.ctx))
                return false;
        }
        def.hash = AnimHash(def.name);
        // Lookups go by hash alone, so two different names with the same hash are refused here
        // too; the second could never be found.
        if (c.FindParameter(def.hash) >= 0) {
            r.ctx.Error("parameter \"" + def.name + "\" is declared twice");
            return false;
        }
        c.parameters.push_back(std::move(def));
    }
    return true;
}

// Reads one track, leaving its keys in the state that sampling relies on: at least one key, in
// time order, with neighbouring rotations on the same side.
bool ReadTrack(Reader& r, const Json& j, ClipTrack& track) {
    if (!r.Object(j) || !r.Keys(j, {"path", "property", "keys"})) return false;
    std::string property;
    if (!r.Get(j, "path", track.path, false) || !r.Get(j, "property", property, true)) return false;
    if (property == "position")
        track.property = TrackProperty::Position;
    else if (property == "rotation")
        track.property = TrackProperty::Rotation;
    else if (property == "scale")
        track.property = TrackProperty::Scale;
    else {
        ReadContext::Scope s(r.ctx, "property");
        r.ctx.Error("unknown property \"" + property + "\" (position, rotation or scale)");
        return false;
    }
    auto keys = j.find("keys");
    if (keys == j.end()) return r.ctx.Error("missing \"keys\""), false;
    ReadContext::Scope sk(r.ctx, "keys");
    if (!r.Array(*keys)) return false;
    if (keys->empty()) return r.ctx.Error("a track needs at least one key"), false;
    for (size_t i = 0; i < keys->size(); ++i) {
        ReadContext::Scope s(r.ctx, i);
        const Json& k = (*keys)[i];
        // Checks only the pair's shape and its time. The value is left to the Vec3 codec, so a bad
        // vector is reported inside the pair, at index 1.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            return r.ctx.Error("expected [time, [x, y, z]]"), false;
        TrackKey key;
        {
            ReadContext::Scope st(r.ctx, size_t{0});
            if (!Codec<float>::Read(k[0], key.time, r.ctx)) return false;
        }
        ReadContext::Scope sv(r.ctx, size_t{1});
        if (!Codec<Vec3>::Read(k[1], key.value, r.ctx)) return false;
        // Rotations are written as Euler degrees, like every rotation in content.
        if (track.property == TrackProperty::Rotation) key.rotation = EulerDegrees(key.value);
        track.keys.push_back(key);
    }
    // Sorting has to precede the sign pass below, which compares neighbours. Being stable, it
    // keeps keys of equal time in file order, which makes a jump: with two keys at 1 second,
    // sampling runs up to the first and goes on from the second. On position and scale tracks the
    // rotations are all identity, so the sign pass changes nothing there.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });
    // Slerp takes the short way between neighbours only if their signs agree.
    for (size_t i = 1; i < track.keys.size(); ++i)
        if (glm::dot(track.keys[i - 1].rotation, track.keys[i].rotation) < 0.0f)
            track.keys[i].rotation = -track.keys[i].rotation;
    return true;
}

// Reads the call but not whether its time fits, since the clip's length is not known here;
// ReadClips checks that.
bool ReadEvent(Reader& r, const Json& j, ClipEvent& event) {
    if (!r.Object(j) || !r.Keys(j, {"time", "function", "int", "float", "string"})) return false;
    if (!r.Get(j, "time", event.time, true) || !r.Get(j, "function", event.function, true))
        return false;
    // Each argument form found overwrites `args` and adds to the count, and a count above 1 is
    // refused at the end. With none given, `args` stays an empty array and the operation is called
    // without an argument.
    int given = 0;
    if (auto it = j.find("int"); it != j.end()) {
        int v = 0;
        ReadContext::Scope s(r.ctx, "int");
        if (!Codec<int>::Read(*it, v, r.ctx)) return false;
        event.args = Json::array({v});
        ++given;
    }
    if (auto it = j.find("float"); it != j.end()) {
        float v = 0;
        ReadContext::Scope s(r.ctx, "float");
        if (!Codec<float>::Read(*it, v, r.ctx)) return false;
        event.args = Json::array({v});
        ++given;
    }
    if (auto it = j.find("string"); it != j.end()) {
        std::string v;
        ReadContext::Scope s(r.ctx, "string");
        if (!Codec<std::string>::Read(*it, v, r.ctx)) return false;
        event.args = Json::array({v});
        ++given;
    }
    if (given > 1) return r.ctx.Error("an event takes at most one argument"), false;
    return true;
}

// Clips are keyed by name in a JSON object, so unlike parameters and states they need no test for
// duplicates. A clip's index is its place in the object's iteration order.
bool ReadClips(Reader& r, const Json& j, AnimController& c) {
    if (!r.Object(j)) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(r.ctx, it.key());
        const Json& cj = *it;
        if (!r.Object(cj) || !r.Keys(cj, {"length", "tracks", "events"})) return false;
        AnimClip clip;
        clip.name = it.key();
        if (!r.Get(cj, "length", clip.length, true)) return false;
        // Written as a negated comparison so that a NaN length is refused along with zero and
        // negative ones. Normalised time divides by the length.
        if (!(clip.length > 0.0f)) {
            ReadContext::Scope sl(r.ctx, "length");
            return r.ctx.Error("a clip lasts more than 0 seconds"), false;
        }
        if (auto t = cj.find("tracks"); t != cj.end()) {
            ReadContext::Scope st(r.ctx, "tracks");
            if (!r.Array(*t)) return false;
            for (size_t i = 0; i < t->size(); ++i) {
                ReadContext::Scope si(r.ctx, i);
                ClipTrack track;
                if (!ReadTrack(r, (*t)[i], track)) return false;
                clip.tracks.push_back(std::move(track));
            }
        }
        if (auto e = cj.find("events"); e != cj.end()) {
            ReadContext::Scope se(r.ctx, "events");
            if (!r.Array(*e)) return false;
            for (size_t i = 0; i < e->size(); ++i) {
                ReadContext::Scope si(r.ctx, i);
                ClipEvent event;
                if (!ReadEvent(r, (*e)[i], event)) return false;
                // Both ends count as inside: in a clip of 1.2 seconds an event at 0 or at 1.2 is
                // accepted, one at 1.3 is not.
                if (event.time < 0.0f || event.time > clip.length)
                    return r.ctx.Error("event time lies outside the clip"), false;
                clip.events.push_back(std::move(event));
            }
            // Stable, so events at the same time stay in the order they were written.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
        }
        c.clips.push_back(std::move(clip));
    }
    return true;
}

// Resolves a clip name to its index in `c.clips`, which must be filled by now. The key is required
// here, so callers with an optional reference test for its presence first.
bool ReadClipRef(Reader& r, const Json& j, const char* key, const AnimController& c, int& out) {
    std::string name;
    if (!r.Get(j, key, name, true)) return false;
    out = c.FindClip(name);
    if (out < 0) {
        ReadContext::Scope s(r.ctx, key);
        r.ctx.Error("no clip named \"" + name + "\"");
        return false;
    }
    return true;
}

// Works like ReadClipRef, but looks the name up by its hash.
bool ReadParamRef(Reader& r, const Json& j, const char* key, const AnimController& c, int& out) {
    std::string name;
    if (!r.Get(j, key, name, true)) return false;
    out = c.FindParameter(AnimHash(name));
    if (out < 0) {
        ReadContext::Scope s(r.ctx, key);
        r.ctx.Error("no parameter named \"" + name + "\"");
        return false;
    }
    return true;
}

// A state plays one clip or a blend of several. Neither is also accepted, and then `clip` and
// `blend` keep their defaults.
bool ReadState(Reader& r, const Json& j, const AnimController& c, StateDef& state) {
    if (!r.Object(j) || !r.Keys(j, {"name", "clip", "speed", "loop", "blend", "components"}))
        return false;
    if (!r.Get(j, "name", state.name, true) || !r.Get(j, "speed", state.speed, false) ||
        !r.Get(j, "loop", state.loop, false))
        return false;
    state.hash = AnimHash(state.name);
    if (j.contains("clip") && j.contains("blend"))
        return r.ctx.Error("a state has a clip or a blend, not both"), false;
    if (j.contains("clip") && !ReadClipRef(r, j, "clip", c, state.clip)) return false;
    if (auto b = j.find("blend"); b != j.end()) {
        ReadContext::Scope sb(r.ctx, "blend");
        if (!r.Object(*b) || !r.Keys(*b, {"x", "y", "motions"})) return false;
        // The parameters are read before the motions because they decide the shape of a motion's
        // position.
        if (!ReadParamRef(r, *b, "x", c, state.blendX)) return false;
        if (b->contains("y") && !ReadParamRef(r, *b, "y", c, state.blendY)) return false;
        auto m = b->find("motions");
        if (m == b->end()) return r.ctx.Error("missing \"motions\""), false;
        ReadContext::Scope sm(r.ctx, "motions");
        // A wrong type has already been reported by Array; the inner test only adds the message
        // for an empty list.
        if (!r.Array(*m) || m->empty())
            return m->empty() ? (r.ctx.Error("a blend needs motions"), false) : false;
        for (size_t i = 0; i < m->size(); ++i) {
            ReadContext::Scope si(r.ctx, i);
            const Json& mj = (*m)[i];
            if (!r.Object(mj) || !r.Keys(mj, {"clip", "position"})) return false;
            BlendMotion motion;
            if (!ReadClipRef(r, mj, "clip", c, motion.clip)) return false;
            // With a "y" parameter a position is a pair, such as [0, 1]. Without one it is a
            // single number, stored in x.
            if (state.blendY >= 0) {
                if (!r.Get(mj, "position", motion.position, true)) return false;
            } else if (!r.Get(mj, "position", motion.position.x, true)) {
                return false;
            }
            state.blend.push_back(motion);
        }
    }
    if (auto comps = j.find("components"); comps != j.end()) {
        ReadContext::Scope sc(r.ctx, "components");
        if (!r.Array(*comps)) return false;
        for (size_t i = 0; i < comps->size(); ++i) {
            ReadContext::Scope si(r.ctx, i);
            const Json& cj = (*comps)[i];
            StateComponentDef def;
            std::string type;
            // A component is written as a bare type name, or as an object with "type" and its
            // settings. Keys is not used on the object, because which names are allowed depends on
            // the type; the loop over the fields below does that check.
            if (cj.is_string()) {
                type = cj.get<std::string>();
            } else {
                if (!r.Object(cj) || !r.Get(cj, "type", type, true)) return false;
                def.fields = cj;
                // What remains in `fields` is settings only; a leftover "type" would be looked up
                // as a setting and refused.
                def.fields.erase("type");
            }
            def.type = TypeRegistry::Get().Find(type);
            // A throwaway instance serves two checks: that the type can be created and derives
            // from StateComponent, and that its settings can be read. An unknown type gives a null
            // probe, which fails the cast and gets the same message. Only the type and the JSON
            // fields are kept in the state.
            std::unique_ptr<Reflected> probe =
                def.type && def.type->create ? def.type->create() : nullptr;
            if (!dynamic_cast<StateComponent*>(probe.get())) {
                r.ctx.Error("\"" + type + "\" is not a state component type");
                return false;
            }
            // Read the fields once here so a wrong field is refused with the file, not later.
            for (auto f = def.fields.begin(); f != def.fields.end(); ++f) {
                ReadContext::Scope sf(r.ctx, f.key());
                const FieldInfo* field = def.type->FindField(f.key());
                // Runtime state and fields without a reader cannot be set from a file, even though
                // the type lists them.
                if (!field || !field->setting || !field->read) {
                    r.ctx.Error(type + " has no setting \"" + f.key() + "\"");
                    return false;
                }
                if (!field->read(*probe, *f, r.ctx)) return false;
            }
            state.components.push_back(std::move(def));
        }
    }
    return true;
}

bool ReadCondition(Reader& r, const Json& j, const AnimController& c, Condition& cond) {
    if (!r.Object(j) || !r.Keys(j, {"parameter", "mode", "value"})) return false;
    if (!ReadParamRef(r, j, "parameter", c, cond.parameter)) return false;
    // The parameter has to be resolved before the mode, since its type picks the default mode and
    // limits which modes are allowed.
    const ParamType type = c.parameters[cond.parameter].type;
    std::string mode = type == ParamType::Float ? "greater"
                       : type == ParamType::Int ? "equals"
                                                : "if";
    if (!r.Get(j, "mode", mode, false)) return false;
    static constexpr std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
    };
    bool found = false;
    for (const auto& [name, m] : kModes)
        if (mode == name) cond.mode = m, found = true;
    ReadContext::Scope sm(r.ctx, "mode");
    if (!found) return r.ctx.Error("unknown mode \"" + mode + "\""), false;
    const bool boolean = type == ParamType::Bool || type == ParamType::Trigger;
    const bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
    // Bools and triggers go with "if" and "ifNot", numbers with the four comparisons. So "greater"
    // on a bool is refused, and so is "if" on an int, while "equals" on a float passes.
    if (boolean != flagMode)
        return r.ctx.Error("mode \"" + mode + "\" does not fit the parameter's type"), false;
    if (type == ParamType::Trigger && cond.mode == ConditionMode::IfNot)
        return r.ctx.Error("a trigger is tested with \"if\" only"), false;
    // A comparison must come with a value. For "if" and "ifNot" a "value" key is allowed but not
    // read.
    if (!flagMode && !r.Get(j, "value", cond.threshold, true)) return false;
    return true;
}

bool ReadTransitions(Reader& r, const Json& j, AnimController& c) {
    if (!r.Array(j)) return false;
    // Collected apart so that transitions from any state can go ahead of the others in the final
    // list, wherever they stand in the file. Within each group the file's order holds.
    std::vector<Transition> fromAny, fromState;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(r.ctx, i);
        const Json& tj = j[i];
        if (!r.Object(tj) || !r.Keys(tj, {"from", "to", "conditions", "hasExitTime", "exitTime",
                                          "duration", "canTransitionToSelf"}))
            return false;
        Transition t;
        std::string from, to;
        if (!r.Get(tj, "from", from, true) || !r.Get(tj, "to", to, true) ||
            !r.Get(tj, "hasExitTime", t.hasExitTime, false) ||
            !r.Get(tj, "exitTime", t.exitTime, false) ||
            !r.Get(tj, "duration", t.duration, false) ||
            !r.Get(tj, "canTransitionToSelf", t.canTransitionToSelf, false))
            return false;
        // "Any" is a reserved word only as a source and is stored as -1. As a target it is looked
        // up like any other state name.
        t.from = from == "Any" ? -1 : c.FindState(AnimHash(from));
        t.to = c.FindState(AnimHash(to));
        // FindState also answers -1 for an unknown name, so without this test a misspelt source
        // would turn into a transition from any state.
        if (from != "Any" && t.from < 0) {
            ReadContext::Scope sf(r.ctx, "from");
            return r.ctx.Error("no state named \"" + from + "\""), false;
        }
        if (t.to < 0) {
            ReadContext::Scope st(r.ctx, "to");
            return r.ctx.Error("no state named \"" + to + "\""), false;
        }
        if (t.duration < 0.0f) return r.ctx.Error("a negative blend time"), false;
        if (auto conds = tj.find("conditions"); conds != tj.end()) {
            ReadContext::Scope sc(r.ctx, "conditions");
            if (!r.Array(*conds)) return false;
            for (size_t k = 0; k < conds->size(); ++k) {
                ReadContext::Scope sk(r.ctx, k);
                Condition cond;
                if (!ReadCondition(r, (*conds)[k], c, cond)) return false;
                t.conditions.push_back(cond);
            }
        }
        // With neither a condition nor an exit time, nothing would say when the transition is due.
        if (t.conditions.empty() && !t.hasExitTime)
            return r.ctx.Error("a transition needs a condition or an exit time"), false;
        (t.from < 0 ? fromAny : fromState).push_back(std::move(t));
    }
    // For a file listing idle to run, Any to hit, run to idle, the result is Any to hit, idle to
    // run, run to idle.
    c.transitions = std::move(fromAny);
    c.transitions.insert(c.transitions.end(), fromState.begin(), fromState.end());
    return true;
}

}  // namespace

// Returns null on failure, with the problems appended to `errors`; entries already there from
// other files stay.
std::unique_ptr<AnimController> AnimController::FromJson(const Json& j, const std::string& file,
                                                         std::vector<std::string>& errors) {
    ReadContext ctx(file);
    Reader r{ctx};
    auto c = std::make_unique<AnimController>();
    // Callers write `ctx.Error(...), fail()`: the comma makes sure the error is recorded before it
    // is copied out here.
    auto fail = [&]() -> std::unique_ptr<AnimController> {
        errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
        return nullptr;
    };
    if (!r.Object(j) ||
        !r.Keys(j, {"parameters", "clips", "states", "transitions", "defaultState"}))
        return fail();
    if (auto p = j.find("parameters"); p != j.end()) {
        ReadContext::Scope s(ctx, "parameters");
        if (!ReadParameters(r, *p, *c)) return fail();
    }
    if (auto cl = j.find("clips"); cl != j.end()) {
        ReadContext::Scope s(ctx, "clips");
        if (!ReadClips(r, *cl, *c)) return fail();
    }
    // The one required section. A controller without parameters, clips or transitions still loads,
    // though a reference to something undeclared then fails.
    auto states = j.find("states");
    if (states == j.end()) return ctx.Error("missing \"states\""), fail();
    {
        ReadContext::Scope s(ctx, "states");
        if (!r.Array(*states)) return fail();
        if (states->empty()) return ctx.Error("a controller needs at least one state"), fail();
        for (size_t i = 0; i < states->size(); ++i) {
            ReadContext::Scope si(ctx, i);
            StateDef state;
            if (!ReadState(r, (*states)[i], *c, state)) return fail();
            // Compared by hash, as with parameters, because transitions and the default state find
            // their states that way.
            if (c->FindState(state.hash) >= 0)
                return ctx.Error("state \"" + state.name + "\" is declared twice"), fail();
            c->states.push_back(std::move(state));
        }
    }
    if (auto t = j.find("transitions"); t != j.end()) {
        ReadContext::Scope s(ctx, "transitions");
        if (!ReadTransitions(r, *t, *c)) return fail();
    }
    // The first state listed is the default unless the file names another.
    std::string def = c->states.front().name;
    if (!r.Get(j, "defaultState", def, false)) return fail();
    c->defaultState = c->FindState(AnimHash(def));
    if (c->defaultState < 0) {
        ReadContext::Scope s(ctx, "defaultState");
        return ctx.Error("no state named \"" + def + "\""), fail();
    }
    // Left until last because it needs the complete set of clips, with their keys already sorted
    // and their signs aligned.
    c->IndexParts();
    return c;
}

// Gives every track that moves the same property of the same path one shared number, whichever
// clip it is in. If the first clip moves Arm's rotation and position and the second Arm's
// rotation, there are two parts, and the second clip's track gets part 0. Clearing first means it
// can be run again after clips change, which also renews the arcs that edited keys would have made
// stale.
void AnimController::IndexParts() {
    parts.clear();
    for (size_t c = 0; c < clips.size(); ++c)
        for (ClipTrack& track : clips[c].tracks) {
            size_t found = 0;
            while (found < parts.size() &&
                   (parts[found].path != track.path || parts[found].property != track.property))
                ++found;
            // A new part also records the index of the first clip that has it.
            if (found == parts.size())
                parts.push_back({track.path, track.property, static_cast<int>(c)});
            track.part = static_cast<uint32_t>(found);
            track.Prepare();
        }
}

// Returns the parameter's index or -1. ReadParameters depends on the -1 to tell a new name from a
// repeated one.
int AnimController::FindParameter(uint32_t hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimController::FindState(uint32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Compares the names themselves, as clips carry no hash.
int AnimController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace gf
