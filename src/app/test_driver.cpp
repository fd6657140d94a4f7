#include "app/test_driver.h"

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

namespace gf {
namespace {

using Json = nlohmann::json;

struct StepKind {
    const char* name;
    std::vector<const char*> keys;  // every key a step of this kind may carry
};

const std::vector<StepKind>& Kinds() {
    static const std::vector<StepKind> kinds = {
        {"run", {"frames", "seconds"}},
        {"call", {"singleton", "node", "component", "op", "args"}},
        {"query",
         {"pref", "time", "scene", "singleton", "node", "component", "field", "what", "log",
          "analytics", "expect", "atLeast", "atMost"}},
        {"app", {"paused"}},
        {"pointer", {"phase", "x", "y"}},
        {"joystick", {"x", "y", "release"}},
        {"key", {"key", "phase"}},
        {"click", {"widget"}},
        {"screenshot", {"file"}},
    };
    return kinds;
}

// Numbers compare with a tolerance so a script can expect 5.0 of a float field.
bool Matches(const Json& value, const Json& expected) {
    if (value.is_number() && expected.is_number())
        return std::abs(value.get<double>() - expected.get<double>()) <=
               1e-4 * std::max(1.0, std::abs(expected.get<double>()));
    if (value.is_array() && expected.is_array()) {
        if (value.size() != expected.size()) return false;
        for (size_t i = 0; i < value.size(); ++i)
            if (!Matches(value[i], expected[i])) return false;
        return true;
    }
    return value == expected;
}

// A number against a number bound, or an array element by element against an array of bounds
// of its size (null: that element is free), from below when `low`.
bool WithinBound(const Json& value, const Json& bound, bool low) {
    auto one = [low](const Json& v, const Json& b) {
        if (b.is_null()) return true;
        if (!v.is_number()) return false;
        return low ? v.get<double>() >= b.get<double>() : v.get<double>() <= b.get<double>();
    };
    if (bound.is_number()) return one(value, bound);
    if (!value.is_array() || value.size() != bound.size()) return false;
    for (size_t i = 0; i < bound.size(); ++i)
        if (!one(value[i], bound[i])) return false;
    return true;
}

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

bool TestDriver::LoadText(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    if (!ParseJson(text, "script " + name, steps_, error, /*comments=*/false)) return false;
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
        if (KeyFromName(step["key"].get<std::string>()) == Key::Unknown)
            return error = "no key named \"" + step["key"].get<std::string>() + "\"", false;
        if (step.contains("phase")) {
            const std::string phase = step["phase"].get<std::string>();
            if (phase != "down" && phase != "up" && phase != "press")
                return error = "\"phase\" is press, down or up", false;
        }
        return true;
    }
    if (kind == "click") return string("widget", true);
    if (kind == "screenshot") return string("file", true);
    if (kind == "call") {
        if (!string("op", true)) return false;
        if (step.contains("args") && !step["args"].is_array())
            return error = "\"args\" must be an array", false;
        if (step.contains("singleton")) return string("singleton", true);
        return string("node", true) && string("component", true);
    }
    // query
    for (const char* bound : {"atLeast", "atMost"}) {
        if (!step.contains(bound)) continue;
        const Json& b = step[bound];
        const bool perElement = b.is_array() && std::all_of(b.begin(), b.end(), [](const Json& e) {
                                    return e.is_number() || e.is_null();
                                });
        if (!b.is_number() && !perElement)
            return error = "\"" + std::string(bound) +
                           "\" must be a number, or an array of numbers and nulls",
                   false;
    }
    int targets = 0;
    for (const char* k : {"pref", "time", "scene", "singleton", "node", "log", "analytics"})
        targets += step.contains(k) ? 1 : 0;
    if (targets != 1)
        return error =
                   "a query names exactly one of pref, time, scene, singleton, node, log, "
                   "analytics",
               false;
    if (step.contains("analytics")) return string("analytics", true);
    if (step.contains("pref")) return string("pref", true);
    if (step.contains("time")) return string("time", true);
    if (step.contains("scene")) return string("scene", true);
    if (step.contains("log")) return string("log", true);
    if (step.contains("singleton")) return string("singleton", true) && string("field", true);
    if (!string("node", true)) return false;
    if (step.contains("component")) return string("component", true) && string("field", true);
    return string("what", true);
}

int TestDriver::Run(Engine& engine, std::FILE* out) {
    failures_ = 0;
    std::vector<Json> lines;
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
        if (cutShort_) return cut(i);
        for (const Json& line : lines) {
            std::fputs(line.dump().c_str(), out);
            std::fputc('\n', out);
        }
        std::fflush(out);
    }
    return failures_;
}

std::vector<Json> TestDriver::RunCollect(Engine& engine) {
    failures_ = 0;
    std::vector<Json> lines;
    for (size_t i = 0; i < steps_.size(); ++i) RunStep(engine, steps_[i], i, lines);
    return lines;
}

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
                if (Capped(engine)) return void(cutShort_ = true);
                Frame(engine);
            }
        } else {
            // Unscaled: a frozen game still runs its frames.
            const double until = engine.time().unscaledTime + step["seconds"].get<double>() - 1e-9;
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
        const std::string error = Input(engine, step);
        if (!error.empty()) fail(error);
        return;
    }
    std::string error;
    if (kind == "screenshot") {
        const std::string file = step["file"].get<std::string>();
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
        if (hasValue) lines.push_back({{"step", index}, {"value", value}});
        return;
    }
    Json value = Query(engine, step, error);
    if (!error.empty()) return fail(error);
    Json line = {{"step", index}, {"value", value}};
    // A fight's outcome is a range, not a figure: "atLeast" and "atMost" bound a number.
    Json bounds = Json::object();
    for (const char* bound : {"atLeast", "atMost"})
        if (step.contains(bound) &&
            !WithinBound(value, step[bound], std::string_view(bound) == "atLeast"))
            bounds[bound] = step[bound];
    Json expected;
    const bool missed = step.contains("expect") && !Matches(value, step["expect"]);
    if (missed && bounds.empty()) expected = step["expect"];
    if (!bounds.empty()) {
        if (missed) bounds["expect"] = step["expect"];
        expected = bounds;
    }
    if (!expected.is_null()) {
        line["expected"] = expected;
        line["ok"] = false;
        ++failures_;
        log::Error("script {}: step {}: expected {}, got {}", name_, index, expected.dump(),
                   value.dump());
    }
    lines.push_back(std::move(line));
}

bool TestDriver::Capped(const Engine& engine) const {
    return (frameLimit_ && framesRun_ >= *frameLimit_) ||
           (secondsLimit_ && engine.time().unscaledTime >= *secondsLimit_);
}

void TestDriver::Frame(Engine& engine) {
    const float dt = engine.time().fixedDeltaTime;
    if (!display_.frame)
        engine.Frame(dt);
    else if (!display_.frame(dt))
        engine.RequestQuit();  // the window was closed
    ++framesRun_;
    // A pressed key is down for one frame, then up, as a tap on a real keyboard.
    if (InputState* input = InputSystem::Current())
        for (Key key : pressed_) input->PushKeyUp(key);
    pressed_.clear();
}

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
                if (phase == "press") pressed_.push_back(key);
            }
            return {};
        }
        // Fractions of the screen, y down, to drawable pixels.
        const Vec2 size = engine.screenSize();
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
        for (Joystick* j : sticks) j->SetScriptedAxes(axes);
        return {};
    }
    // click: a button by node path, or by node name anywhere in the scene.
    const std::string name = step["widget"].get<std::string>();
    Node* node = engine.scene().FindPath(name);
    for (size_t i = 0; !node && i < engine.scene().roots().size(); ++i)
        node = FindDeepChild(engine.scene().roots()[i], name);
    if (!node) return "no widget \"" + name + "\"";
    Button* button = node->GetComponent<Button>();
    if (!button) return "node \"" + node->Path() + "\" has no Button";
    if (!button->isActiveAndEnabled() || !button->interactable)
        return "button \"" + node->Path() + "\" cannot be clicked now";
    button->Click();
    return {};
}

Json TestDriver::Call(Engine& engine, const Json& step, std::string& error, bool& hasValue) {
    Component* target = FindTarget(engine, step, error);
    if (!target) return nullptr;
    const std::string opName = step["op"].get<std::string>();
    const OpInfo* op = target->typeInfo().FindOp(opName);
    if (!op) {
        error = target->typeInfo().name + " has no operation " + opName;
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
    OpResult result = op->call(*target, args, ctx);
    if (result.ok && ctx.HasErrors()) {
        result.ok = false;
        result.error = ctx.errors().front();
    }
    if (!result.ok) {
        error = opName + ": " + result.error;
        return nullptr;
    }
    hasValue = result.value != nullptr;
    return hasValue ? *result.value : Json(nullptr);
}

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
        for (const std::string& line : engine.analyticsLines()) events.push_back(Json::parse(line));
        return events;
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
