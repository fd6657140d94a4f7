// The developer overlay, toggled with F1: frames per second, the frame's time by phase, the
// renderer's draw calls, the scene tree with an inspector of every component's declared fields,
// and debug drawing hooks. Other facilities add a hook that feeds line batches (colliders, the
// walkable mesh); the overlay lists it with a checkbox and calls it each frame it is on:
//
//   engine.GetSystem<DevOverlay>()->AddDebugDraw("Colliders", [](RenderBatch& b) { ... });
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/scene/object.h"

namespace gf {

class RenderBatch;
class Node;

class DevOverlay final : public FrameSystem {
public:
    DevOverlay();
    const char* name() const override { return "overlay"; }
    void Input(Engine& engine) override;
    /// Feeds the enabled debug hooks into the render batch, before the renderer draws.
    void Tweens(Engine& engine) override;
    void Render(Engine& engine) override;

    using DebugDraw = std::function<void(RenderBatch&)>;
    /// Adds a named hook, off until ticked; returns its index.
    size_t AddDebugDraw(std::string hookName, DebugDraw draw, bool enabled = false);
    void SetDebugDrawEnabled(size_t index, bool enabled);

    /// A button in the overlay; `run` returns one line, shown under the buttons: what it did,
    /// or why it could not.
    using Action = std::function<std::string()>;
    void AddAction(std::string label, Action run);
    /// Presses the action of that label as its button would (tests); false when there is none.
    bool RunAction(const std::string& label);
    const std::string& lastActionResult() const { return actionResult_; }

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    /// Frames per second, smoothed over about half a second.
    float framesPerSecond() const { return fps_; }

private:
    void DrawStats(Engine& engine);
    void DrawTree(Engine& engine);
    void DrawNode(Node& node);
    void DrawInspector();

    struct Hook {
        std::string name;
        DebugDraw draw;
        bool enabled;
    };
    std::vector<Hook> hooks_;
    std::vector<std::pair<std::string, Action>> actions_;
    std::string actionResult_;
    bool visible_ = false;
    float fps_ = 0.0f;
    std::array<float, 120> frameTimes_{};
    size_t frameIndex_ = 0;
    Handle<Node> selected_;
};

}  // namespace gf
