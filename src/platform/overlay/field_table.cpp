/*
 * Formats reflected field values as short text and lays them out as a two-column ImGui table,
 * optionally reporting where each row landed.
 */
#include "platform/overlay/field_table.h"

#include <imgui.h>
#include <spdlog/fmt/fmt.h>

namespace gf {

std::string FieldText(const nlohmann::json& value) {
    if (value.is_number_float()) return fmt::format("{:.6g}", value.get<double>());
    // Arrays recurse so that floats inside them are shortened too: [1.7999999523162842, 2] becomes
    // "[1.8, 2]". Objects go through dump() whole, and strings keep their quotes.
    if (!value.is_array()) return value.dump();
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + FieldText(value[i]);
    return text + "]";
}

void DrawFieldTable(const char* id, const std::vector<FieldRow>& rows,
                    std::vector<FieldRowPlace>* places) {
    // A fixed-width name column sized to its widest cell: a long name pushes the values right
    // instead of running under them.
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    for (const FieldRow& row : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextColored(
            row.setting ? ImVec4(0.75f, 0.85f, 1.0f, 1.0f) : ImVec4(1.0f, 0.85f, 0.55f, 1.0f), "%s",
            row.name.c_str());
        FieldRowPlace place;
        // The item rectangle belongs to the last item drawn, so each edge is read before the next
        // cell is submitted.
        place.nameRight = ImGui::GetItemRectMax().x;
        ImGui::TableNextColumn();
        ImGui::TextWrapped("%s", row.value.c_str());
        place.valueLeft = ImGui::GetItemRectMin().x;
        // If the table could not begin, the early return above leaves places untouched.
        if (places) places->push_back(place);
    }
    ImGui::EndTable();
}

}  // namespace gf
