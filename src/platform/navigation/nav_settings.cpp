/*
 * Reads navigation settings from parsed JSON over the values already in the struct. A bad field
 * adds a line to the errors and the reading goes on, so one pass reports every problem; the result
 * only tells whether there was one.
 */
#include "platform/navigation/nav_settings.h"

#include <nlohmann/json.hpp>

namespace gf {
namespace {

// An absent key is a success and leaves `out` as it was. The negated comparisons also refuse a
// NaN, which a plain `<= 0` would let through.
bool ReadPositive(const nlohmann::json& j, const char* key, float& out, const std::string& file,
                  std::vector<std::string>& errors) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    // Doubles first: a value beyond a float's range must not turn into infinity.
    if (!v.is_number() || !(v.get<double>() > 0.0) || !(v.get<double>() <= 1e6)) {
        errors.push_back(file + ": /" + key + ": expected a number above 0, at most 1e6");
        return false;
    }
    out = static_cast<float>(v.get<double>());
    return true;
}

}  // namespace

bool NavSettings::Load(const nlohmann::json& j, const std::string& file,
                       std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back(file + ": /: expected an object of navigation settings");
        return false;
    }
    bool ok = true;
    // `&=` does not short-circuit, so the later fields are still read after one is refused.
    ok &= ReadPositive(j, "agentRadius", agentRadius, file, errors);
    ok &= ReadPositive(j, "agentHeight", agentHeight, file, errors);
    ok &= ReadPositive(j, "maxClimb", maxClimb, file, errors);
    ok &= ReadPositive(j, "maxSlope", maxSlope, file, errors);
    ok &= ReadPositive(j, "cellSize", cellSize, file, errors);
    ok &= ReadPositive(j, "cellHeight", cellHeight, file, errors);
    // ReadPositive admits up to 1e6 and has already stored the value, so a slope of 90 or more has
    // to be put back to the default here.
    if (maxSlope >= 90.0f) {
        errors.push_back(file + ": /maxSlope: expected degrees below 90");
        maxSlope = 45.0f;
        ok = false;
    }
    if (j.contains("maxAgents")) {
        const auto& v = j["maxAgents"];
        // The range is checked as long long before narrowing to int. 8192 passes, 8193 does not,
        // and neither does 100.0, which is not a JSON integer.
        if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 8192) {
            errors.push_back(file + ": /maxAgents: expected an integer 1..8192");
            ok = false;
        } else {
            maxAgents = v.get<int>();
        }
    }
    if (j.contains("tileCells")) {
        const auto& v = j["tileCells"];
        if (!v.is_number_integer() || v.get<long long>() < 16 || v.get<long long>() > 512) {
            errors.push_back(file + ": /tileCells: expected an integer 16..512");
            ok = false;
        } else {
            tileCells = v.get<int>();
        }
    }
    // A misspelt key would otherwise go unnoticed and leave its default in force. The fields
    // already read stay read.
    for (const auto& [key, value] : j.items()) {
        static const char* known[] = {"agentRadius", "agentHeight", "maxClimb",  "maxSlope",
                                      "cellSize",    "cellHeight",  "maxAgents", "tileCells"};
        bool found = false;
        for (const char* k : known) found |= key == k;
        if (!found) {
            errors.push_back(file + ": /" + key + ": unknown navigation setting");
            ok = false;
        }
    }
    return ok;
}

}  // namespace gf
