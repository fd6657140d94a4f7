// The test driver: runs a JSON script of steps against the running game and writes one JSON line
// per query (and per call that returns a value). The format is in docs/test-driver.md.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gf {

class Engine;

class TestDriver {
public:
    /// Reads and checks the whole script first. False with `error` ("script FILE: step K: ...")
    /// when it is not valid JSON, has an unknown step kind or a value of the wrong type.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);

    /// Runs every step; lines go to `out`. Returns the number of failed expectations.
    int Run(Engine& engine, std::FILE* out);

    /// Runs steps one at a time (tests): the line of each step, if it wrote one.
    std::vector<nlohmann::json> RunCollect(Engine& engine);

private:
    bool Check(const nlohmann::json& step, size_t index, std::string& error) const;
    void RunStep(Engine& engine, const nlohmann::json& step, size_t index,
                 std::vector<nlohmann::json>& lines);
    nlohmann::json Query(Engine& engine, const nlohmann::json& step, std::string& error);
    /// Pointer, joystick and key steps; the error, or empty.
    std::string Input(Engine& engine, const nlohmann::json& step);
    nlohmann::json Call(Engine& engine, const nlohmann::json& step, std::string& error,
                        bool& hasValue);

    nlohmann::json steps_;
    std::string name_;
    int failures_ = 0;
};

}  // namespace gf
