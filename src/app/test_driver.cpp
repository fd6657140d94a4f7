/*
 * Loads a JSON script of steps, checks it as a whole, then plays it against a running engine:
 * steps advance frames, push input, call component operations, or read values and compare them
 * with expectations. Load or LoadText has to succeed before Run or RunCollect, because the steps
 * read their members without testing them again. RunStep picks the handler for one step and
 * collects its result lines; If and Repeat call it again for their inner steps. Frames go through
 * Frame, which counts them in framesRun_, and Capped can end the script early through cutShort_.
 */
#include "app/test_driver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "framework/transform_deep_child_extension.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/reflect/codec.h"
#include "platform/reflect/read_context.h"
#include "platform/resources/json_file.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/joystick.h"
#include "player/player_controller.h"

namespace gf {
namespace {

using Json = nlohmann::json;

// One row of the script's vocabulary. Check refuses a step with a key outside its row, so a new
// option has to be added here as well as in the code that reads it.
struct StepKind {
    const char* name;
    std::vector<const char*> keys;  // every key a step of this kind may carry
};

// Built on the first call and kept for the life of the program, which lets Check hold a pointer to
// a row. "do" is not listed in the rows because Check skips it for each kind.
const std::vector<StepKind>& Kinds() {
    static const std::vector<StepKind> kinds = {
        {"run", {"frames", "seconds"}},
        {"call", {"singleton", "node", "component", "all", "op", "args"}},
        {"query",
         {"pref", "time", "scene", "singleton", "node", "component", "all", "count", "field",
          "what", "log", "analytics", "expect", "atLeast", "atMost"}},
        {"app", {"paused"}},
        {"pointer", {"phase", "x", "y"}},
        {"joystick", {"x", "y", "release"}},
        {"key", {"key", "phase"}},
        {"click", {"widget"}},
        {"screenshot", {"file"}},
        {"walk", {"to", "within", "seconds", "node"}},
        {"repeat", {"times", "steps", "until"}},
        {"if", {"when", "steps"}},
    };
    return kinds;
}

// Numbers compare with a tolerance so a script can expect 5.0 of a float field.
bool Matches(const Json& value, const Json& expected) {
    // The tolerance is 1e-4 for expectations up to 1 in size and grows with them beyond that:
    // expecting 5.0 accepts about 4.9995 to 5.0005, and expecting 20000 accepts a difference of 2.
    // Whole numbers take the same path, so two large ones can match without being equal.
    if (value.is_number() && expected.is_number())
        return std::abs(value.get<double>() - expected.get<double>()) <=
               1e-4 * std::max(1.0, std::abs(expected.get<double>()));
    // Arrays are compared element by element so that the numbers in them, such as a position's,
    // get the tolerance too. A different length is a mismatch.
    if (value.is_array() && expected.is_array()) {
        if (value.size() != expected.size()) return false;
        for (size_t i = 0; i < value.size(); ++i)
            if (!Matches(value[i], expected[i])) return false;
        return true;
    }
    // Strings, booleans and objects have to be exactly equal. Numbers inside an object get no
    // tolerance, since the comparison does not descend into it.
    return value == expected;
}

// A number against a number bound, or an array element by element against an array of bounds
// of its size (null: that element is free), from below when `low`.
bool WithinBound(const Json& value, const Json& bound, bool low) {
    // The free element is tested first, so a null bound accepts a value that is not a number.
    // Bounds are inclusive and have no tolerance: from below, [null, 3] holds for ["x", 3] and
    // fails for ["x", 2.9].
    auto one = [low](const Json& v, const Json& b) {
        if (b.is_null()) return true;
        if (!v.is_number()) return false;
        return low ? v.get<double>() >= b.get<double>() : v.get<double>() <= b.get<double>();
    };
    if (bound.is_number()) return one(value, bound);
    // From here on the bound is an array, since Check admits only numbers and arrays. A plain
    // number measured against it fails instead of being applied to each element.
    if (!value.is_array() || value.size() != bound.size()) return false;
    for (size_t i = 0; i < bound.size(); ++i)
        if (!one(value[i], bound[i])) return false;
    return true;
}

// Two failures are told apart: a name that is no component type, most likely a slip in the script,
// and a known type with no instance in the scene. The result is null exactly when an error is set.
Component* FindByType(Engine& engine, const std::string& typeName, std::string& error) {
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->isComponent) {
        error = "no component type \"" + typeName + "\"";
        return nullptr;
    }
    Component* c = engine.scene().FindComponent(*type, true);
    if (!c) error = "no " + typeName + " in the scene";
    return c;
}

// Every live component of the type (or of a type described on top of it): enabled, on an
// active node, and set up. One switched on this frame sets itself up at the start of the next;
// a call before that (a kill) would be undone by its own set-up. In the order of their paths,
// so that what a script sees and does follows no order of the scene file; namesakes (clones of
// one template) keep the order of the walk, and they answer alike.
std::vector<Component*> FindAll(Engine& engine, const std::string& typeName, std::string& error) {
    std::vector<Component*> found;
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type || !type->isComponent) {
        error = "no component type \"" + typeName + "\"";
        return found;
    }
    // The walk uses its own stack. Roots and children are pushed in reverse, so the first is
    // popped first: with roots A and B, A's whole subtree is visited before B. This is the walk
    // order that namesakes keep after the sort.
    std::vector<Node*> stack(engine.scene().roots().rbegin(), engine.scene().roots().rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // The children of a skipped node are never pushed, so its whole subtree is left out.
        if (!n->activeInHierarchy()) continue;
        for (const auto& c : n->components())
            if (!c->isDestroyed() && c->isActiveAndEnabled() && c->isSetUp() &&
                c->typeInfo().IsA(typeName))
                found.push_back(c.get());
        stack.insert(stack.end(), n->children().rbegin(), n->children().rend());
    }
    // Paths are built once per component here, not again in each comparison of the sort. The
    // sorted components are then written back into the same vector.
    std::vector<std::pair<std::string, Component*>> byPath;
    byPath.reserve(found.size());
    for (Component* c : found) byPath.emplace_back(c->node()->Path(), c);
    std::stable_sort(byPath.begin(), byPath.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < byPath.size(); ++i) found[i] = byPath[i].second;
    return found;
}

// A walk's way points as the script wrote them: one point [x, z] or node path, or a list of them.
std::vector<Json> WayPoints(const Json& to) {
    // [3, 4] is one point, because its first element is a number. ["GateA", "GateB"] and [[3, 4],
    // "GateB"] also have two elements but are routes of two points.
    if (to.is_string() || (to.size() == 2 && to[0].is_number())) return {to};
    return std::vector<Json>(to.begin(), to.end());
}

// What a query's expectations ("expect", "atLeast", "atMost") say of its value: null when they
// hold, else the expectations missed.
Json Missed(const Json& step, const Json& value) {
    // A fight's outcome is a range, not a figure: "atLeast" and "atMost" bound a number.
    Json bounds = Json::object();
    // Only the bounds that were missed are collected: with "atLeast" 3 and "atMost" 8, a value of
    // 10 gives {"atMost": 8}.
    for (const char* bound : {"atLeast", "atMost"})
        if (step.contains(bound) &&
            !WithinBound(value, step[bound], std::string_view(bound) == "atLeast"))
            bounds[bound] = step[bound];
    const bool missed = step.contains("expect") && !Matches(value, step["expect"]);
    // A missed "expect" on its own is returned bare, so expecting 5 and getting 7 gives 5.
    // Together with a missed bound it becomes a member of the object beside it.
    if (bounds.empty()) return missed ? step["expect"] : Json();
    if (missed) bounds["expect"] = step["expect"];
    return bounds;
}

// A repeat's "until" and an if's "when": a query of its own, without the "do".
Json InnerQuery(const Json& step, const char* member) {
    Json query = step[member];
    // Any "do" the script did write is replaced. A member that is not an object is returned as it
    // is, which leaves it to CheckCondition to refuse it.
    if (query.is_object()) query["do"] = "query";
    return query;
}

// Serves both calls and queries. Without "singleton" the step must carry "node" and "component",
// which Check has made sure of before the script runs.
Component* FindTarget(Engine& engine, const Json& step, std::string& error) {
    if (step.contains("singleton"))
        return FindByType(engine, step["singleton"].get<std::string>(), error);
    const std::string path = step["node"].get<std::string>();
    Node* node = engine.scene().FindPath(path);
    if (!node) {
        error = "no node \"" + path + "\"";
        return nullptr;
    }
    const std::string typeName = step["component"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    // An unknown type name ends in the same message as a type the node does not carry.
    Component* c = type ? node->GetComponent(*type) : nullptr;
    if (!c) error = "node \"" + path + "\" has no component " + typeName;
    return c;
}

}  // namespace

bool TestDriver::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "script " + file + ": cannot open the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file, error);
}

// Check runs over the whole script before the first step is played, so a slip in the last step
// shows at once and not after minutes of frames. On false, steps_ may already hold the refused
// script; it must not be run.
bool TestDriver::LoadText(const std::string& text, const std::string& name, std::string& error) {
    // The log messages of later steps name the script by this.
    name_ = name;
    // Comments as in content: a generated script says so in its first line.
    if (!ParseJson(text, "script " + name, steps_, error, /*comments=*/true)) return false;
    if (!steps_.is_array()) {
        error = "script " + name + ": a script is an array of steps";
        return false;
    }
    for (size_t i = 0; i < steps_.size(); ++i) {
        std::string why;
        if (!Check(steps_[i], i, why)) {
            error = "script " + name + ": step " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

// Checks the query inside an "until" or "when". It must carry at least one expectation, because
// Missed finds nothing missed in a query without any, and the condition would then hold whatever
// the value.
bool TestDriver::CheckCondition(const Json& step, const char* member, std::string& error) const {
    const Json query = InnerQuery(step, member);
    const std::string name = member;
    if (!query.is_object() || !Check(query, 0, error))
        return error = name + ": " + (error.empty() ? "a query without \"do\"" : error), false;
    if (!query.contains("expect") && !query.contains("atLeast") && !query.contains("atMost"))
        return error = name + ": a query with \"expect\", \"atLeast\" or \"atMost\"", false;
    return true;
}

// Settles the shape of a step so that the handlers can read members without testing them. Nested
// steps are checked by recursion, and each level puts its place in front of the message, as in:
// step 2: steps/0: until: "query" takes no "frames". Names of nodes, components and operations are
// not looked up here, since they depend on the scene at the time the step runs.
bool TestDriver::Check(const Json& step, size_t, std::string& error) const {
    if (!step.is_object() || !step.contains("do") || !step["do"].is_string()) {
        error = "a step is an object with a \"do\" kind";
        return false;
    }
    const std::string kind = step["do"].get<std::string>();
    const StepKind* found = nullptr;
    for (const StepKind& k : Kinds())
        if (kind == k.name) found = &k;
    if (!found) {
        error = "unknown step kind \"" + kind + "\"";
        return false;
    }
    for (const auto& [key, value] : step.items()) {
        if (key == "do") continue;
        bool known = false;
        for (const char* k : found->keys) known = known || key == k;
        if (!known) {
            error = "\"" + kind + "\" takes no \"" + key + "\"";
            return false;
        }
    }
    // An absent optional key passes and an absent required one fails; a key that is present must
    // be a string either way.
    auto string = [&](const char* key, bool required) {
        if (!step.contains(key)) {
            if (required) error = "\"" + kind + "\" needs \"" + key + "\"";
            return !required;
        }
        if (!step[key].is_string()) {
            error = "\"" + std::string(key) + "\" must be a string";
            return false;
        }
        return true;
    };
    if (kind == "run") {
        // Equal flags mean that both keys are there or neither is, and both cases are refused.
        const bool frames = step.contains("frames"), seconds = step.contains("seconds");
        if (frames == seconds)
            return error = "\"run\" takes either \"frames\" or \"seconds\"", false;
        if (frames && (!step["frames"].is_number_integer() || step["frames"].get<long long>() < 0 ||
                       step["frames"].get<long long>() > kMaxRunFrames))
            return error = "\"frames\" must be a whole number from 0 to " +
                           std::to_string(kMaxRunFrames),
                   false;
        if (seconds && (!step["seconds"].is_number() || !(step["seconds"].get<double>() >= 0) ||
                        step["seconds"].get<double>() > kMaxRunSeconds))
            return error = "\"seconds\" must be a number from 0 to " +
                           std::to_string(static_cast<int>(kMaxRunSeconds)),
                   false;
        return true;
    }
    if (kind == "app") {
        if (!step.contains("paused") || !step["paused"].is_boolean())
            return error = "\"app\" needs \"paused\": true or false", false;
        return true;
    }
    // Pointer positions are fractions of the screen (0..1); joystick axes run -1..1.
    auto within = [&](const char* key, double lo) {
        // The upper end is 1 for each caller; only the lower end differs, 0 for the pointer and -1
        // for the joystick.
        if (!step.contains(key) || !step[key].is_number() || step[key].get<double>() < lo ||
            step[key].get<double>() > 1.0)
            return error = "\"" + kind + "\" needs \"" + key + "\" from " + (lo < 0 ? "-1" : "0") +
                           " to 1",
                   false;
        return true;
    };
    if (kind == "pointer") {
        if (!string("phase", true)) return false;
        const std::string phase = step["phase"].get<std::string>();
        if (phase != "down" && phase != "up" && phase != "move")
            return error = "\"phase\" is down, up or move", false;
        return within("x", 0.0) && within("y", 0.0);
    }
    if (kind == "joystick") {
        if (step.contains("release")) {
            if (!step["release"].is_boolean())
                return error = "\"release\" must be true or false", false;
            if (step.contains("x") || step.contains("y"))
                return error = "\"joystick\" takes axes or \"release\", not both", false;
            return true;
        }
        return within("x", -1.0) && within("y", -1.0);
    }
    if (kind == "key") {
        if (!string("key", true) || !string("phase", false)) return false;
        // Names are tried now, so Input can turn the same name into a key later without a test of
        // its own.
        if (KeyFromName(step["key"].get<std::string>()) == Key::Unknown)
            return error = "no key named \"" + step["key"].get<std::string>() + "\"", false;
        if (step.contains("phase")) {
            const std::string phase = step["phase"].get<std::string>();
            if (phase != "down" && phase != "up" && phase != "press")
                return error = "\"phase\" is press, down or up", false;
        }
        return true;
    }
    if (kind == "repeat") {
        // At least one pass is required. Repeat relies on it: its closing report shows the value
        // read after the last pass.
        if (!step.contains("times") || !step["times"].is_number_integer() ||
            step["times"].get<long long>() < 1 || step["times"].get<long long>() > kMaxRunFrames)
            return error = "\"times\" must be a whole number from 1 to " +
                           std::to_string(kMaxRunFrames),
                   false;
        if (!step.contains("steps") || !step["steps"].is_array() || step["steps"].empty())
            return error = "\"repeat\" needs \"steps\": an array of steps", false;
        for (size_t j = 0; j < step["steps"].size(); ++j)
            if (!Check(step["steps"][j], j, error))
                return error = "steps/" + std::to_string(j) + ": " + error, false;
        if (!step.contains("until")) return true;
        return CheckCondition(step, "until", error);
    }
    if (kind == "if") {
        if (!step.contains("steps") || !step["steps"].is_array() || step["steps"].empty())
            return error = "\"if\" needs \"steps\": an array of steps", false;
        for (size_t j = 0; j < step["steps"].size(); ++j)
            if (!Check(step["steps"][j], j, error))
                return error = "steps/" + std::to_string(j) + ": " + error, false;
        if (!step.contains("when")) return error = "\"if\" needs \"when\": a query", false;
        return CheckCondition(step, "when", error);
    }
    if (kind == "walk") {
        auto point = [](const Json& p) {
            return p.is_string() ||
                   (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number());
        };
        // [1, 2] is a single point and fails as a route, since 1 alone is no point. ["A", "B"] is
        // the reverse: no single point, but a route of two. This split has to agree with
        // WayPoints, which takes the list apart when the walk runs.
        const bool one = step.contains("to") && point(step["to"]);
        const bool route = step.contains("to") && step["to"].is_array() && !step["to"].empty() &&
                           std::all_of(step["to"].begin(), step["to"].end(), point);
        if (!one && !route)
            return error = "\"to\" must be a point [x, z] or a node path, or a list of them", false;
        if (step.contains("within") &&
            (!step["within"].is_number() || !(step["within"].get<double>() > 0)))
            return error = "\"within\" must be a distance above 0", false;
        if (step.contains("seconds") &&
            (!step["seconds"].is_number() || !(step["seconds"].get<double>() > 0) ||
             step["seconds"].get<double>() > kMaxRunSeconds))
            return error = "\"seconds\" must be a number above 0 and up to " +
                           std::to_string(static_cast<int>(kMaxRunSeconds)),
                   false;
        return string("node", false);
    }
    if (kind == "click") return string("widget", true);
    if (kind == "screenshot") return string("file", true);
    if (kind == "call") {
        if (!string("op", true)) return false;
        if (step.contains("args") && !step["args"].is_array())
            return error = "\"args\" must be an array", false;
        // Counting the targets refuses none as well as two, so the order in which Call looks for
        // them cannot hide one behind another.
        const int targets = (step.contains("singleton") ? 1 : 0) + (step.contains("node") ? 1 : 0) +
                            (step.contains("all") ? 1 : 0);
        if (targets != 1) return error = "a call names one of singleton, node, all", false;
        if (step.contains("singleton")) return string("singleton", true);
        if (step.contains("all")) return string("all", true);
        return string("node", true) && string("component", true);
    }
    // query
    for (const char* bound : {"atLeast", "atMost"}) {
        if (!step.contains(bound)) continue;
        // std::all_of is true for an empty array, so [] is admitted as a bound; WithinBound then
        // holds it only for an empty array value.
        const Json& b = step[bound];
        const bool perElement = b.is_array() && std::all_of(b.begin(), b.end(), [](const Json& e) {
                                    return e.is_number() || e.is_null();
                                });
        if (!b.is_number() && !perElement)
            return error = "\"" + std::string(bound) +
                           "\" must be a number, or an array of numbers and nulls",
                   false;
    }
    // "component" is not counted, because it narrows "node" and is no target of its own.
    // Expectations are not counted either.
    int targets = 0;
    for (const char* k :
         {"pref", "time", "scene", "singleton", "node", "all", "count", "log", "analytics"})
        targets += step.contains(k) ? 1 : 0;
    if (targets != 1)
        return error =
                   "a query names exactly one of pref, time, scene, singleton, node, all, count, "
                   "log, analytics",
               false;
    // "field" is optional here: without it the query gives the node paths.
    if (step.contains("all")) return string("all", true) && string("field", false);
    if (step.contains("count")) return string("count", true);
    if (step.contains("analytics")) return string("analytics", true);
    if (step.contains("pref")) return string("pref", true);
    if (step.contains("time")) return string("time", true);
    if (step.contains("scene")) return string("scene", true);
    if (step.contains("log")) return string("log", true);
    if (step.contains("singleton")) return string("singleton", true) && string("field", true);
    if (!string("node", true)) return false;
    // A node query reads either a field of one of its components or, through "what", a property of
    // the node itself. Query makes the same choice by looking for "component".
    if (step.contains("component")) return string("component", true) && string("field", true);
    return string("what", true);
}

// Plays the script and writes each result line to `out` as one line of JSON. The return value is
// the number of failures counted in failures_, with one more when a limit stopped the script.
int TestDriver::Run(Engine& engine, std::FILE* out) {
    failures_ = 0;
    std::vector<Json> lines;
    // Names the limit that was hit. When the frame limit was not reached, the seconds limit must
    // be set, because Capped had to be true for cutShort_; only that makes reading *secondsLimit_
    // valid. The frame limit is named when both were reached.
    auto cut = [&](size_t step) {
        const std::string limit = frameLimit_ && framesRun_ >= *frameLimit_
                                      ? "--frames " + std::to_string(*frameLimit_)
                                      : "--seconds " + Json(*secondsLimit_).dump();
        std::fprintf(stderr, "script %s: step %zu: stopped by the limit %s\n", name_.c_str(), step,
                     limit.c_str());
        return failures_ + 1;
    };
    for (size_t i = 0; i < steps_.size() && !engine.quitRequested(); ++i) {
        lines.clear();
        cutShort_ = false;
        RunStep(engine, steps_[i], i, lines);
        // The lines a cut step had gathered so far are not written; those of earlier steps already
        // are.
        if (cutShort_) return cut(i);
        for (const Json& line : lines) {
            std::fputs(line.dump().c_str(), out);
            std::fputc('\n', out);
        }
        // Flushing after each step lets a reader of the output see finished steps while a long one
        // is still running.
        std::fflush(out);
    }
    return failures_;
}

// Plays the steps as Run does but hands the lines back to the caller instead of writing them.
std::vector<Json> TestDriver::RunCollect(Engine& engine) {
    failures_ = 0;
    std::vector<Json> lines;
    for (size_t i = 0; i < steps_.size(); ++i) RunStep(engine, steps_[i], i, lines);
    return lines;
}

// Plays one checked step and appends its lines. `index` is the step's place at the top level of
// the script; steps inside an "if" or "repeat" are passed their outer step's index, so a line can
// be traced to the script only down to that outer step.
void TestDriver::RunStep(Engine& engine, const Json& step, size_t index, std::vector<Json>& lines) {
    const std::string kind = step["do"].get<std::string>();
    auto fail = [&](const std::string& error) {
        log::Error("script {}: step {}: {}", name_, index, error);
        lines.push_back({{"step", index}, {"error", error}});
    };
    if (kind == "run") {
        if (step.contains("frames")) {
            const long long frames = step["frames"].get<long long>();
            for (long long f = 0; f < frames && !engine.quitRequested(); ++f) {
                // The limit is tested before the frame, not after it. With a limit of 100, a
                // script that needs exactly 100 frames finishes normally, and only a request for
                // the 101st cuts it short.
                if (Capped(engine)) return void(cutShort_ = true);
                Frame(engine);
            }
        } else {
            // Unscaled: a frozen game still runs its frames.
            const double until = engine.time().unscaledTime + step["seconds"].get<double>() - 1e-9;
            // The end time was set a billionth of a second early, so a clock that falls short of
            // it by a tiny rounding error does not cost an extra frame. Otherwise the last frame
            // may run past the requested time, since only whole frames are run.
            while (engine.time().unscaledTime < until && !engine.quitRequested()) {
                if (Capped(engine)) return void(cutShort_ = true);
                Frame(engine);
            }
        }
        return;
    }
    if (kind == "app") {
        engine.SetAppPaused(step["paused"].get<bool>());
        return;
    }
    if (kind == "pointer" || kind == "joystick" || kind == "key" || kind == "click") {
        // Input only queues events or sets state; no frame is run here. The game sees a queued
        // event when a later step advances frames.
        const std::string error = Input(engine, step);
        if (!error.empty()) fail(error);
        return;
    }
    if (kind == "walk") return Walk(engine, step, index, lines);
    if (kind == "repeat") return Repeat(engine, step, index, lines);
    if (kind == "if") return If(engine, step, index, lines);
    std::string error;
    if (kind == "screenshot") {
        const std::string file = step["file"].get<std::string>();
        // The callable is empty when the driver was given no display to take a picture from.
        if (!display_.screenshot)
            return fail("screenshot " + file +
                        ": a run without a window has no picture (drop "
                        "--headless)");
        if (!display_.screenshot(file, error)) return fail(error);
        return;
    }
    if (kind == "call") {
        bool hasValue = false;
        Json value = Call(engine, step, error, hasValue);
        if (!error.empty()) return fail(error);
        // An operation that returns nothing writes no line.
        if (hasValue) lines.push_back({{"step", index}, {"value", value}});
        return;
    }
    // Only "query" is left, as Check refused unknown kinds and the others have returned above.
    Json value = Query(engine, step, error);
    if (!error.empty()) return fail(error);
    Json line = {{"step", index}, {"value", value}};
    const Json expected = Missed(step, value);
    // A missed expectation adds "expected" and "ok": false to the line; a query that holds, or has
    // no expectations, writes just the value. The script goes on with the next step in both cases.
    if (!expected.is_null()) {
        line["expected"] = expected;
        line["ok"] = false;
        ++failures_;
        log::Error("script {}: step {}: expected {}, got {}", name_, index, expected.dump(),
                   value.dump());
    }
    lines.push_back(std::move(line));
}

// Reads the condition once and plays the inner steps if it holds. What those steps change cannot
// end the branch early, because "when" is not read again.
void TestDriver::If(Engine& engine, const Json& step, size_t index, std::vector<Json>& lines) {
    std::string error;
    const Json when = InnerQuery(step, "when");
    const Json value = Query(engine, when, error);
    if (!error.empty()) {
        log::Error("script {}: step {}: when: {}", name_, index, error);
        lines.push_back({{"step", index}, {"error", "when: " + error}});
        ++failures_;
        return;
    }
    // A branch not taken is no failure: the line says which way it went.
    const bool holds = Missed(when, value).is_null();
    // This line is added before the inner steps run, so it comes ahead of theirs in the output.
    lines.push_back({{"step", index}, {"value", value}, {"taken", holds}});
    if (!holds) return;
    for (const Json& inner : step["steps"]) {
        RunStep(engine, inner, index, lines);
        // Both flags have to be passed up at once, or the remaining inner steps would run on after
        // the limit or the end of the game. Repeat does the same, which carries a cut out of any
        // depth of nesting.
        if (cutShort_ || engine.quitRequested()) return;
    }
}

// Plays the inner steps up to "times" times and ends early once "until" holds. The condition is
// read after each pass and not before the first, so the steps run at least once even if it already
// held.
void TestDriver::Repeat(Engine& engine, const Json& step, size_t index, std::vector<Json>& lines) {
    const long long times = step["times"].get<long long>();
    const bool bounded = step.contains("until");
    const Json until = bounded ? InnerQuery(step, "until") : Json();
    Json value;
    for (long long t = 0; t < times; ++t) {
        // The inner steps' lines carry the repeat's own index.
        for (const Json& inner : step["steps"]) {
            RunStep(engine, inner, index, lines);
            if (cutShort_ || engine.quitRequested()) return;
        }
        // Without "until" the passes are merely counted, and running through them all is success.
        if (!bounded) continue;
        std::string error;
        value = Query(engine, until, error);
        if (!error.empty()) {
            log::Error("script {}: step {}: until: {}", name_, index, error);
            lines.push_back({{"step", index}, {"error", "until: " + error}});
            return;
        }
        if (Missed(until, value).is_null()) return;
    }
    if (!bounded) return;
    // Reached only when the last pass left the condition unmet. `value` is still the one read
    // after that pass, so the report shows how far the game got. One failure is counted for the
    // whole repeat, not one per pass.
    const Json expected = Missed(until, value);
    lines.push_back({{"step", index}, {"value", value}, {"expected", expected}, {"ok", false}});
    ++failures_;
    log::Error("script {}: step {}: after {} times, until still expects {}, got {}", name_, index,
               times, expected.dump(), value.dump());
}

// Either limit is enough, and one that is not set never applies. The seconds are unscaled time, so
// a game frozen by its time scale still reaches the limit.
bool TestDriver::Capped(const Engine& engine) const {
    return (frameLimit_ && framesRun_ >= *frameLimit_) ||
           (secondsLimit_ && engine.time().unscaledTime >= *secondsLimit_);
}

// Advances the game by one fixed step, through the display when there is one and straight through
// the engine otherwise. Each frame gets the same time step, however long it really took, so a
// script does not depend on the speed of the machine.
void TestDriver::Frame(Engine& engine) {
    const float dt = engine.time().fixedDeltaTime;
    if (!display_.frame)
        engine.Frame(dt);
    else if (!display_.frame(dt))
        engine.RequestQuit();  // the window was closed
    // Run does not reset this count, so the frame limit spans all steps of the script and not each
    // one.
    ++framesRun_;
    // A pressed key is down for one frame, then up, as a tap on a real keyboard.
    if (InputState* input = InputSystem::Current())
        for (Key key : pressed_) input->PushKeyUp(key);
    // Emptied after each frame, so a tap is released once.
    pressed_.clear();
}

// Returns an empty string on success, else the reason, which RunStep reports.
std::string TestDriver::Input(Engine& engine, const Json& step) {
    const std::string kind = step["do"].get<std::string>();
    InputState* input = InputSystem::Current();
    if (kind == "pointer" || kind == "key") {
        if (!input) return "this build has no input facility";
        if (kind == "key") {
            const Key key = KeyFromName(step["key"].get<std::string>());
            const std::string phase = step.value("phase", std::string("press"));
            if (phase == "up") {
                input->PushKeyUp(key);
            } else {
                input->PushKeyDown(key);
                // Only a press is remembered for Frame to release. A key sent "down" stays down
                // until the script sends "up".
                if (phase == "press") pressed_.push_back(key);
            }
            return {};
        }
        // Fractions of the screen, y down, to drawable pixels.
        const Vec2 size = engine.screenSize();
        // On a screen 1080 pixels wide and 1920 high, x 0.5 and y 0.25 give the pixel 540, 480.
        // The size is read for each step, so a changed screen is followed.
        const Vec2 pixel(step["x"].get<float>() * size.x, step["y"].get<float>() * size.y);
        const std::string phase = step["phase"].get<std::string>();
        if (phase == "down") input->PushPointerDown(pixel);
        if (phase == "move") input->PushPointerMove(pixel);
        if (phase == "up") input->PushPointerUp(pixel);
        return {};
    }
    if (kind == "joystick") {
        std::vector<Joystick*> sticks;
        engine.scene().FindComponents(sticks);
        if (sticks.empty()) return "no joystick in the scene";
        std::optional<Vec2> axes;
        if (!step.contains("release")) axes = Vec2(step["x"].get<float>(), step["y"].get<float>());
        // Each joystick found gets the same axes, so a script does not say which one it means.
        // With "release" in the step the optional stays empty.
        for (Joystick* j : sticks) j->SetScriptedAxes(axes);
        return {};
    }
    // click: a button by node path, or by node name anywhere in the scene.
    const std::string name = step["widget"].get<std::string>();
    // The path is tried first. Only when it finds nothing are the roots searched in order, and the
    // first one that contains the name decides; a name used twice needs its full path to be told
    // apart.
    Node* node = engine.scene().FindPath(name);
    for (size_t i = 0; !node && i < engine.scene().roots().size(); ++i)
        node = FindDeepChild(engine.scene().roots()[i], name);
    if (!node) return "no widget \"" + name + "\"";
    Button* button = node->GetComponent<Button>();
    if (!button) return "node \"" + node->Path() + "\" has no Button";
    // Clicking here skips the pointer, so the conditions that would keep a player from using the
    // button have to be tested by hand.
    if (!button->isActiveAndEnabled() || !button->interactable)
        return "button \"" + node->Path() + "\" cannot be clicked now";
    button->Click();
    return {};
}

// Runs an operation on one target or, with "all", on each live component of a type. For "all" the
// result is an array in path order, and `hasValue` is set once a target gives a value, so
// operations without results leave no line.
Json TestDriver::Call(Engine& engine, const Json& step, std::string& error, bool& hasValue) {
    if (step.contains("all")) {
        // What one call does (a kill) may take another target away: each is looked up again.
        std::vector<Handle<Component>> targets;
        // The handles are collected before the first call, so components that the calls create are
        // not called themselves.
        for (Component* c : FindAll(engine, step["all"].get<std::string>(), error))
            targets.emplace_back(c);
        if (!error.empty()) return nullptr;
        Json values = Json::array();
        for (const Handle<Component>& handle : targets) {
            Component* c = handle.get();
            if (!c || c->isDestroyed()) continue;
            bool one = false;
            Json value = CallOne(engine, *c, step, error, one);
            // The first failure ends the whole call. Values from earlier targets are dropped, but
            // what the operation did to them stays done.
            if (!error.empty()) return nullptr;
            if (one) values.push_back(value), hasValue = true;
        }
        return values;
    }
    Component* target = FindTarget(engine, step, error);
    if (!target) return nullptr;
    return CallOne(engine, *target, step, error, hasValue);
}

// Finds the operation by name on the target's own type and lets it read its arguments through a
// context tied to the running scene. On failure `error` is set and the returned null has no
// meaning.
Json TestDriver::CallOne(Engine& engine, Component& target, const Json& step, std::string& error,
                         bool& hasValue) {
    const std::string opName = step["op"].get<std::string>();
    const OpInfo* op = target.typeInfo().FindOp(opName);
    if (!op) {
        error = target.typeInfo().name + " has no operation " + opName;
        return nullptr;
    }
    ReadContext ctx("script");
    Scene& scene = engine.scene();
    // Node arguments name nodes of the running scene and resolve at once.
    ctx.requestNode = [&scene, &ctx](const std::string& path, const std::string&,
                                     const std::function<std::string(Node*)>& assign) {
        Node* node = scene.FindPath(path);
        std::string why = node ? assign(node) : "no node \"" + path + "\"";
        if (!why.empty()) ctx.Error(why);
    };
    ctx.loadAsset = [&engine](std::string_view path, std::string& e) -> Reflected* {
        return engine.resources().LoadAsset(path, e);
    };
    ctx.loadTemplate = [&engine](std::string_view path, std::string& e) {
        return engine.resources().LoadTemplate(path, e);
    };
    const Json args = step.contains("args") ? step["args"] : Json::array();
    OpResult result = op->call(target, args, ctx);
    // An operation can report success although one of its arguments, such as a node path, could
    // not be resolved. The context holds that error, so the call is turned into a failure here;
    // only the first error is shown.
    if (result.ok && ctx.HasErrors()) {
        result.ok = false;
        result.error = ctx.errors().front();
    }
    if (!result.ok) {
        error = opName + ": " + result.error;
        return nullptr;
    }
    // A missing value and a JSON null differ: the flag tells the caller whether the operation
    // returned anything at all.
    hasValue = result.value != nullptr;
    return hasValue ? *result.value : Json(nullptr);
}

// Reads one value and changes no expectation count; comparing is left to the caller. Check has
// ensured exactly one target, so the order of these tests does not matter. A caller must look at
// `error` before the value, because a failed query returns null or, for "count", zero.
Json TestDriver::Query(Engine& engine, const Json& step, std::string& error) {
    if (step.contains("pref")) return engine.prefs().GetInt(step["pref"].get<std::string>(), 0);
    if (step.contains("time")) {
        const std::string what = step["time"].get<std::string>();
        const Time& t = engine.time();
        if (what == "scale") return t.timeScale;
        if (what == "time") return t.time;
        if (what == "unscaled") return t.unscaledTime;
        if (what == "frame") return t.frameCount;
        if (what == "delta") return t.deltaTime;
        error = "no time value \"" + what + "\" (scale, time, unscaled, frame, delta)";
        return nullptr;
    }
    if (step.contains("scene")) {
        const std::string what = step["scene"].get<std::string>();
        if (what == "active") return engine.activeSceneIndex();
        if (what == "count") return engine.sceneCount();
        if (what == "name") return engine.activeSceneName();
        error = "no scene value \"" + what + "\" (active, count, name)";
        return nullptr;
    }
    if (step.contains("log")) {
        const std::string what = step["log"].get<std::string>();
        if (what == "errors") return log::RecentErrors();
        if (what == "errorCount") return log::ErrorCount();
        if (what == "info") return log::RecentInfo();
        error = "no log value \"" + what + "\" (errors, errorCount, info)";
        return nullptr;
    }
    if (step.contains("analytics")) {
        const std::string what = step["analytics"].get<std::string>();
        if (what != "events") {
            error = "no analytics value \"" + what + "\" (events)";
            return nullptr;
        }
        Json events = Json::array();
        // Each analytics line is JSON text in itself. Parsing it lets an expectation compare its
        // members instead of the raw string.
        for (const std::string& line : engine.analyticsLines()) events.push_back(Json::parse(line));
        return events;
    }
    if (step.contains("count"))
        return FindAll(engine, step["count"].get<std::string>(), error).size();
    if (step.contains("all")) {
        // Node paths, or one field of each in the order of their paths.
        const std::vector<Component*> all = FindAll(engine, step["all"].get<std::string>(), error);
        Json values = Json::array();
        for (Component* c : all) {
            if (!step.contains("field")) {
                values.push_back(c->node()->Path());
                continue;
            }
            // Looked up anew for each component, because FindAll also returns types built on the
            // named one, and each is asked through its own type info. One component without the
            // field fails the whole query.
            const FieldInfo* field = c->typeInfo().FindField(step["field"].get<std::string>());
            if (!field) {
                error = c->typeInfo().name + " has no field " + step["field"].get<std::string>();
                return nullptr;
            }
            values.push_back(field->write(*c));
        }
        return values;
    }
    if (step.contains("singleton") || step.contains("component")) {
        Component* target = FindTarget(engine, step, error);
        if (!target) return nullptr;
        const std::string fieldName = step["field"].get<std::string>();
        const FieldInfo* field = target->typeInfo().FindField(fieldName);
        if (!field) {
            error = target->typeInfo().name + " has no field " + fieldName;
            return nullptr;
        }
        return field->write(*target);
    }
    const std::string path = step["node"].get<std::string>();
    const std::string what = step["what"].get<std::string>();
    Node* node = engine.scene().FindPath(path);
    // Answered before the null test below, so a missing node gives false here where the other
    // values give an error.
    if (what == "exists") return node != nullptr;
    if (!node) {
        error = "no node \"" + path + "\"";
        return nullptr;
    }
    if (what == "position") return Codec<Vec3>::Write(node->position());
    if (what == "rotation") return Codec<Quat>::Write(node->rotation());
    if (what == "scale") return Codec<Vec3>::Write(node->lossyScale());
    if (what == "active") return node->activeInHierarchy();
    if (what == "activeSelf") return node->activeSelf();
    if (what == "children") return node->childCount();
    if (what == "layer") return engine.layers().LayerToName(node->layer);
    error = "no node value \"" + what +
            "\" (position, rotation, scale, active, activeSelf, children, layer, exists)";
    return nullptr;
}

}  // namespace gf

namespace gf {

// Picks the node that a walk measures: the one named by "node", else the hero's playerChild and
// not the node of the controller itself. Input still goes to the joystick in either case, so
// "node" changes whose position counts, not who is steered.
Node* TestDriver::Walker(Engine& engine, const Json& step, std::string& error) {
    if (step.contains("node")) {
        const std::string path = step["node"].get<std::string>();
        Node* node = engine.scene().FindPath(path);
        if (!node) error = "no node \"" + path + "\"";
        return node;
    }
    PlayerController* hero = engine.scene().FindComponent<PlayerController>();
    Node* body = hero ? hero->playerChild.get() : nullptr;
    if (!body) error = "no hero in the scene to walk";
    return body;
}

// Steers by dragging a joystick with the pointer, frame by frame, until the walker has come near
// each point in turn or the time is up. It takes the real input path, so the game reacts as it
// would to a thumb. A walk that arrives writes no line.
void TestDriver::Walk(Engine& engine, const Json& step, size_t index, std::vector<Json>& lines) {
    auto fail = [&](const std::string& why) {
        log::Error("script {}: step {}: {}", name_, index, why);
        lines.push_back({{"step", index}, {"error", why}});
    };
    std::string error;
    // A handle and not a plain pointer, because frames run during the walk and the node may be
    // destroyed in one of them; get() then gives null.
    Handle<Node> walker = Walker(engine, step, error);
    if (!error.empty()) return fail(error);
    InputState* input = InputSystem::Current();
    if (!input) return fail("this build has no input facility");
    // The thumb goes down where the idle joystick sits, as a player's does.
    Joystick* stick = nullptr;
    std::vector<Joystick*> sticks;
    engine.scene().FindComponents(sticks);
    // The first joystick that is enabled and has a width is taken, since one without a size offers
    // no place to put the thumb.
    for (Joystick* j : sticks)
        if (!stick && j->isActiveAndEnabled() && j->rect().size().x > 0) stick = j;
    if (!stick) return fail("no joystick on the screen to walk with");
    // The resting place and radius are read once, before the thumb goes down, and serve as fixed
    // reference for the moves that follow.
    const Vec2 rest = stick->restPixel();
    const float reach = stick->radiusPixels();

    const std::vector<Json> points = WayPoints(step["to"]);
    // A node's point is where it stands now: a walk to a gate follows the gate.
    std::vector<Handle<Node>> nodes;
    for (const Json& p : points) {
        // Each point gets an entry, a null one for plain coordinates, so that nodes[i] belongs to
        // points[i]. Paths are all looked up before the pointer goes down, so a wrong name fails
        // without leaving it pressed.
        Node* node = p.is_string() ? engine.scene().FindPath(p.get<std::string>()) : nullptr;
        if (p.is_string() && !node) return fail("no node \"" + p.get<std::string>() + "\"");
        nodes.emplace_back(node);
    }
    auto target = [&](size_t i) {
        if (!points[i].is_string())
            return Vec2(points[i][0].get<float>(), points[i][1].get<float>());
        const Node* node = nodes[i].get();
        return node ? Vec2(node->position().x, node->position().z) : Vec2(0.0f);
    };
    const double within = step.value("within", 0.5);
    const double until = engine.time().unscaledTime + step.value("seconds", 30.0) - 1e-9;
    // Distances are measured on the ground plane alone; height does not count.
    auto flat = [](const Node* n) { return Vec2(n->position().x, n->position().z); };
    size_t next = 0;
    input->PushPointerDown(rest);
    while (!engine.quitRequested()) {
        const Node* who = walker.get();
        if (!who) break;
        while (next < points.size() && glm::distance(flat(who), target(next)) <= within) ++next;
        // Arrival is tested at the top of each turn, so a walker already close enough to the last
        // point leaves without a steering move. Points near each other can be passed in one frame:
        // standing at [0.1, 0] with "within" 0.5, both [0, 0] and [0.3, 0] are reached.
        if (next == points.size() || engine.time().unscaledTime >= until) break;
        if (Capped(engine)) {
            // The lift is queued before leaving so that the pointer is not left down when the
            // script is cut.
            input->PushPointerUp(rest);
            return void(cutShort_ = true);
        }
        // Full deflection toward the next point; screen y runs down, the world's z runs up it.
        Vec2 dir = target(next) - flat(who);
        // The floor keeps the divisor above zero. From [0, 0] to [3, 4] the direction becomes
        // (0.6, 0.8), and with a reach of 100 pixels the thumb lies 60 to the right of its rest
        // and 80 above it.
        dir /= std::max(glm::length(dir), 1e-6f);
        input->PushPointerMove(rest + Vec2(dir.x, -dir.y) * reach);
        Frame(engine);
    }
    // Back to the centre before the lift, so the lift is no dash: a player stopping on a spot.
    input->PushPointerMove(rest);
    // The move and the lift need a frame each: queued together, the game might take in both at
    // once and miss the thumb resting at the centre. The second frame lets the lift take effect
    // before the next step.
    Frame(engine);
    input->PushPointerUp(rest);
    Frame(engine);
    const Node* who = walker.get();
    // Tested only after the pointer has been lifted, so a vanished walker does not leave the
    // joystick held.
    if (!who) return fail("the walker was taken away during the walk");
    // Success depends on the points passed, not on where the walker stands now; the two closing
    // frames may have carried it a little further.
    if (next == points.size()) return;
    const Vec2 at = flat(who);
    // The point as the script wrote it, not as a float rounds it.
    const Json expected = {{"to", points[next]}, {"within", within}};
    // The line names the first point not reached and the place where the walker stopped, so on a
    // route the earlier points are known to have been passed.
    lines.push_back(
        {{"step", index}, {"value", {at.x, at.y}}, {"expected", expected}, {"ok", false}});
    ++failures_;
    log::Error(
        "script {}: step {}: the walk did not come within {} of {} in time; it stopped at "
        "[{}, {}]",
        name_, index, within, points[next].dump(), at.x, at.y);
}

}  // namespace gf
