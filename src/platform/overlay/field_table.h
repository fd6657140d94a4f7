// The inspector's table of a component's fields: the names in a column as wide as the widest
// name, each value beside its name, wrapped inside the rest of the width.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gf {

struct FieldRow {
    std::string name;
    std::string value;
    bool setting = false;  // authored (blue), or run-time state (amber)
};

/// Where a row was drawn, in screen pixels: the right edge of its name, the left of its value.
struct FieldRowPlace {
    float nameRight = 0.0f;
    float valueLeft = 0.0f;
};

/// A field's value as the inspector shows it: JSON, with every float at six significant digits
/// (a float field reads back as the double nearest it, "1.7999999523162842").
std::string FieldText(const nlohmann::json& value);

/// Draws the rows inside the current ImGui window; `places`, when given, receives one entry
/// per row.
void DrawFieldTable(const char* id, const std::vector<FieldRow>& rows,
                    std::vector<FieldRowPlace>* places = nullptr);

}  // namespace gf
