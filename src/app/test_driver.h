// The test driver: runs a JSON script of steps against the running game and writes one JSON line
// per query (and per call that returns a value). The format is in docs/test-driver.md.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gf {

class Component;
class Engine;
class Node;
enum class Key : uint8_t;

class TestDriver {
public:
    /// Where a script's frames are drawn. Without one (headless) a frame is the engine's alone
    /// and a screenshot step is an error.
    struct Display {
        /// Runs and draws one frame of `dt` seconds; false once the window is closed.
        std::function<bool(float dt)> frame;
        /// Saves the last frame drawn as a PNG; false with `error`.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
    };
    void SetDisplay(Display display) { display_ = std::move(display); }

    /// Reads and checks the whole script first. False with `error` ("script FILE: step K: ...")
    /// when it is not valid JSON, has an unknown step kind or a value of the wrong type.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);

    /// A run step's upper bounds; a script asking for more is malformed.
    static constexpr long long kMaxRunFrames = 1'000'000;
    static constexpr double kMaxRunSeconds = 3600.0;

    /// Caps the whole run (the launch options --frames and --seconds): a run step that would go
    /// past either stops there, no later step runs, and Run counts the cut as a failure.
    void SetLimits(std::optional<long long> frames, std::optional<double> seconds) {
        frameLimit_ = frames;
        secondsLimit_ = seconds;
    }

    /// Runs every step; lines go to `out`. Returns the number of failed expectations (a run cut
    /// short by the limits counts as one, with a line on stderr naming the step).
    int Run(Engine& engine, std::FILE* out);

    /// Runs steps one at a time (tests): the line of each step, if it wrote one.
    std::vector<nlohmann::json> RunCollect(Engine& engine);

private:
    bool Check(const nlohmann::json& step, size_t index, std::string& error) const;
    /// A repeat's "until" or an if's "when": a query with an expectation.
    bool CheckCondition(const nlohmann::json& step, const char* member, std::string& error) const;
    void RunStep(Engine& engine, const nlohmann::json& step, size_t index,
                 std::vector<nlohmann::json>& lines);
    nlohmann::json Query(Engine& engine, const nlohmann::json& step, std::string& error);
    nlohmann::json Call(Engine& engine, const nlohmann::json& step, std::string& error,
                        bool& hasValue);
    nlohmann::json CallOne(Engine& engine, Component& target, const nlohmann::json& step,
                           std::string& error, bool& hasValue);
    /// Steers the walker along the step's points with a thumb on the joystick, frame by frame.
    void Walk(Engine& engine, const nlohmann::json& step, size_t index,
              std::vector<nlohmann::json>& lines);
    /// Runs the step's inner steps up to `times` times, until its query holds.
    void If(Engine& engine, const nlohmann::json& step, size_t index,
            std::vector<nlohmann::json>& lines);
    void Repeat(Engine& engine, const nlohmann::json& step, size_t index,
                std::vector<nlohmann::json>& lines);
    Node* Walker(Engine& engine, const nlohmann::json& step, std::string& error);
    /// The pointer, joystick, key and click steps; an error message, or empty.
    std::string Input(Engine& engine, const nlohmann::json& step);
    void Frame(Engine& engine);
    bool Capped(const Engine& engine) const;

    nlohmann::json steps_;
    std::string name_;
    int failures_ = 0;
    std::vector<Key> pressed_;  // released after the next frame
    std::optional<long long> frameLimit_;
    std::optional<double> secondsLimit_;
    long long framesRun_ = 0;
    bool cutShort_ = false;  // the last run step stopped at the limits before its end
    Display display_;
};

}  // namespace gf
