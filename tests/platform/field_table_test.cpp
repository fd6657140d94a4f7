// The F1 inspector's field table: a name longer than the others pushes every value to its right
// instead of being drawn under its value.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

#include "platform/overlay/field_table.h"

namespace gf {
namespace {

TEST(FieldTable, EveryValueStartsRightOfTheLongestName) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the font

    const std::vector<FieldRow> rows = {
        {"hp", "30", false},
        {"agentStoppingDistanceWhileTheShieldIsUp", "1.5", true},
        {"name", "\"a long text value that must wrap inside its own column\"", true},
    };
    // The overlay draws every frame; a table measures its columns in the first one.
    std::vector<FieldRowPlace> places;
    for (int frame = 0; frame < 2; ++frame) {
        places.clear();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(420, 400));
        ImGui::Begin("inspector");
        DrawFieldTable("fields", rows, &places);
        ImGui::End();
        ImGui::Render();
    }
    ImGui::DestroyContext();

    ASSERT_EQ(places.size(), rows.size());
    float widestName = 0.0f;
    for (const FieldRowPlace& p : places) widestName = std::max(widestName, p.nameRight);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_GT(places[i].valueLeft, widestName) << rows[i].name;
        EXPECT_LT(places[i].valueLeft, 420.0f) << rows[i].name;
    }
}

TEST(FieldTable, FloatsReadAsAuthoredAndTheRestAsJson) {
    using Json = nlohmann::json;
    const std::pair<Json, const char*> cases[] = {
        {Json(static_cast<double>(1.8f)), "1.8"},
        {Json::array({static_cast<double>(0.1f), 2, -3.25}), "[0.1, 2, -3.25]"},
        {Json("EnemyData/Mini"), "\"EnemyData/Mini\""},
        {Json(true), "true"},
        {Json::array(), "[]"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FieldText(value), text) << value.dump();
}

}  // namespace
}  // namespace gf
