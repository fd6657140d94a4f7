/*
 * Runs the developer overlay across three steps of a frame. Input records the frame time and
 * handles the toggle key, Tweens lets the ticked hooks add their lines to the render batch, and
 * Render builds the ImGui window. The window edits the state the other steps read: a checkbox in
 * DrawStats sets a hook's enabled flag, which Tweens obeys the next time it runs. The tree and the
 * inspector share selected_, set by a click in DrawNode and read by DrawInspector.
 */
#include "platform/overlay/dev_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/input/input_system.h"
#include "platform/navigation/navigation_world.h"
#include "platform/overlay/debug_draws.h"
#include "platform/overlay/field_table.h"
#include "platform/render/render_system.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace gf {

DevOverlay::DevOverlay() = default;

size_t DevOverlay::AddDebugDraw(std::string hookName, DebugDraw draw, bool enabled) {
    hooks_.push_back({std::move(hookName), std::move(draw), enabled});
    // Hooks are only ever appended, so the index stays valid for SetDebugDrawEnabled.
    return hooks_.size() - 1;
}

void DevOverlay::SetDebugDrawEnabled(size_t index, bool enabled) {
    if (index < hooks_.size()) hooks_[index].enabled = enabled;
}

void DevOverlay::AddAction(std::string label, Action run) {
    actions_.emplace_back(std::move(label), std::move(run));
}

bool DevOverlay::RunAction(const std::string& label) {
    // With duplicate labels the first one added wins. An action without a function still counts as
    // found and clears the last result.
    for (auto& [name, run] : actions_)
        if (name == label) {
            actionResult_ = run ? run() : std::string();
            return true;
        }
    return false;
}

void DevOverlay::Input(Engine& engine) {
    const float dt = engine.time().unscaledDeltaTime;
    // A ring buffer: the index keeps growing and the modulo picks the slot, so the newest time
    // replaces the oldest.
    frameTimes_[frameIndex_++ % frameTimes_.size()] = dt;
    // The blend weight grows with the frame's length, which keeps the smoothing time alike at
    // different frame rates. At 60 fps shown, a 0.02 s frame (50 fps) has weight 0.04 and gives
    // 59.6; from 0.5 s up the new rate is taken whole. A zero time keeps the old value and avoids
    // the division.
    fps_ = dt > 0.0f ? fps_ + (1.0f / dt - fps_) * std::min(1.0f, dt * 2.0f) : fps_;
    if (const InputState* input = InputSystem::Current(); input && input->keyDown(Key::F1))
        visible_ = !visible_;
}

void DevOverlay::Tweens(Engine& engine) {
    // Hiding the overlay also stops its debug drawings, though the hooks stay ticked.
    if (!visible_) return;
    auto* render = engine.GetSystem<RenderSystem>();
    if (!render) return;
    for (const Hook& h : hooks_)
        if (h.enabled && h.draw) h.draw(render->batch());
}

void DevOverlay::DrawStats(Engine& engine) {
    ImGui::Text("%.0f fps  (%.2f ms)", fps_, engine.time().unscaledDeltaTime * 1000.0f);
    std::array<float, std::tuple_size_v<decltype(frameTimes_)>> history{};
    // After Input's increment, frameIndex_ points at the oldest sample, so reading from there puts
    // the plot in time order. With 120 slots and frameIndex_ at 125, reading starts at slot 5 and
    // ends at slot 4, the newest.
    for (size_t i = 0; i < frameTimes_.size(); ++i)
        history[i] = frameTimes_[(frameIndex_ + i) % frameTimes_.size()] * 1000.0f;
    ImGui::PlotLines("##frames", history.data(), static_cast<int>(frameTimes_.size()), 0,
                     "frame ms", 0.0f, 40.0f, ImVec2(-1, 40));
    const FrameProfile& p = engine.profile();
    if (ImGui::BeginTable("phases", 2, ImGuiTableFlags_RowBg)) {
        for (size_t i = 0; i < static_cast<size_t>(FramePhase::Count); ++i) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(FramePhaseName(static_cast<FramePhase>(i)));
            ImGui::TableNextColumn();
            ImGui::Text("%.3f ms", p.seconds[i] * 1000.0);
        }
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted("whole frame");
        ImGui::TableNextColumn();
        ImGui::Text("%.3f ms", p.total * 1000.0);
        ImGui::EndTable();
    }
    if (auto* render = engine.GetSystem<RenderSystem>()) {
        const RenderStats& s = render->stats();
        ImGui::Text("draw calls %u, instances %u, billboards %u", s.drawCalls, s.instances,
                    s.billboards);
    }
    // The checkbox writes straight into the hook's own flag, hence the non-const reference.
    if (ImGui::CollapsingHeader("Debug drawing", ImGuiTreeNodeFlags_DefaultOpen))
        for (Hook& h : hooks_) ImGui::Checkbox(h.name.c_str(), &h.enabled);
    if (!actions_.empty() && ImGui::CollapsingHeader("Actions", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (auto& [name, run] : actions_)
            if (ImGui::Button(name.c_str()) && run) actionResult_ = run();
        if (!actionResult_.empty()) ImGui::TextWrapped("%s", actionResult_.c_str());
    }
}

void DevOverlay::DrawNode(Node& node) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (node.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &node) flags |= ImGuiTreeNodeFlags_Selected;
    if (!node.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
    // The node's address is the ImGui id, so nodes sharing a name open and close independently.
    const bool open = ImGui::TreeNodeEx(&node, flags, "%s", node.name().c_str());
    if (!node.activeInHierarchy()) ImGui::PopStyleColor();
    // Refers to the last item submitted, so it has to come before the children are drawn.
    if (ImGui::IsItemClicked()) selected_ = &node;
    if (open) {
        for (Node* c : node.children()) DrawNode(*c);
        ImGui::TreePop();
    }
}

void DevOverlay::DrawInspector() {
    Node* node = selected_.get();
    if (!node) {
        ImGui::TextDisabled("select a node");
        return;
    }
    ImGui::Text("%s", node->Path().c_str());
    const Vec3 p = node->position();
    ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
    bool active = node->activeSelf();
    // Checkbox returns true only in the frame it is clicked, so SetActive is not called every
    // frame.
    if (ImGui::Checkbox("active", &active)) node->SetActive(active);
    for (const auto& c : node->components()) {
        if (c->isDestroyed()) continue;
        const TypeInfo& type = c->typeInfo();
        // The component's address scopes the ids below; two components of one type would otherwise
        // share a header id and the table id "fields".
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            std::vector<FieldRow> rows;
            // A field without a write function has no value to read here and gets no row.
            for (const FieldInfo& f : type.fields)
                if (f.write) rows.push_back({f.name, FieldText(f.write(*c)), f.setting});
            DrawFieldTable("fields", rows);
        }
        ImGui::PopID();
    }
}

void DevOverlay::DrawTree(Engine& engine) {
    if (ImGui::BeginChild("tree", ImVec2(0, 220), true))
        for (Node* n : engine.scene().roots()) DrawNode(*n);
    // EndChild is due even when BeginChild returns false, unlike the tab and tree calls, which are
    // closed only when they opened.
    ImGui::EndChild();
    // Drawn after the tree, so toggling a node's active state never happens while the tree is
    // being walked.
    if (ImGui::BeginChild("inspector", ImVec2(0, 0), true)) DrawInspector();
    ImGui::EndChild();
}

void DevOverlay::Render(Engine& engine) {
    if (!visible_ || !ImGui::GetCurrentContext()) return;
    const Vec2 screen = engine.screenSize();
    // Place and size are only first-use defaults, so the user's own layout is kept. The size
    // leaves 8 pixels on each side: a 400 pixel wide screen gives 384, a wide one 420.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(
        ImVec2(std::min(420.0f, screen.x - 16.0f), std::min(640.0f, screen.y - 16.0f)),
        ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer (F1)")) {
        if (ImGui::BeginTabBar("tabs")) {
            if (ImGui::BeginTabItem("Frame")) {
                DrawStats(engine);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Scene")) {
                DrawTree(engine);
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

// The hooks keep the engine pointer and look their system up on each call, so a system that is
// absent just draws nothing. The edge list lives inside its closure, which is why that lambda is
// mutable.
GF_REGISTER_SYSTEM(DevOverlay, system_order::kOverlay, [](Engine& engine) {
    auto overlay = std::make_unique<DevOverlay>();
    Engine* e = &engine;
    overlay->AddDebugDraw("Renderer bounds", [e](RenderBatch& b) {
        if (auto* render = e->GetSystem<RenderSystem>()) DrawRendererBounds(*render, b);
    });
    overlay->AddDebugDraw("Colliders", [e](RenderBatch& b) { DrawColliders(e->scene(), b); });
    overlay->AddDebugDraw("Walkable mesh",
                          [e, edges = std::vector<Vec3>()](RenderBatch& b) mutable {
                              if (auto* navigation = e->GetSystem<NavigationWorld>())
                                  DrawWalkableMesh(*navigation, b, edges);
                          });
    return overlay;
})

}  // namespace gf
