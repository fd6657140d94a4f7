// The widgets in the frame. In the input phase it lays out the screen's widgets, then routes the
// primary pointer: a touch that goes down goes to the top widget under it that takes touches
// (an interactable button or text field, a blocking group); only when none does, to a joystick
// whose zone holds it. That widget keeps the touch until it ends. In the render phase it lays out
// everything, world canvases included, and draws the widgets in tree order (later nodes on top)
// over the 3D scene. World canvases (a health bar per enemy) never take a touch, so they are laid
// out once a frame, where they are drawn, over the poses of the frame's end.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/scene/component_list.h"
#include "platform/scene/object.h"
#include "platform/widgets/widget.h"

namespace gf {

struct CanvasProjection;
class WorldCanvas;
class Scene;
class UiResources;

class WidgetSystem final : public FrameSystem {
public:
    const char* name() const override { return "widgets"; }
    void Input(Engine& engine) override;
    void Render(Engine& engine) override;
    void SceneUnloading(Engine&) override {
        captor_.reset();
        pathsScene_ = nullptr;
    }

    /// Enabled widgets, in no particular order (layout orders them by the tree).
    ComponentList<Widget>& widgetList() { return widgets_; }
    /// Every created world canvas, enabled or not.
    ComponentList<WorldCanvas>& canvasList() { return canvases_; }

    enum class Scope { ScreenOnly, All };
    /// Lays out the widgets of the scene for a screen of `screenSize` pixels: those of the screen
    /// alone, or world canvases' too.
    void Layout(Scene& scene, Vec2 screenSize, Scope scope = Scope::All);
    /// Layouts that took the world canvases in, since start (one a drawn frame).
    uint64_t fullLayouts() const { return fullLayouts_; }
    /// The widgets the last layout reached, in tree order.
    const std::vector<Widget*>& laidOut() const { return ordered_; }
    /// Times the branches to lay out were worked out from scratch, since start.
    uint64_t pathRebuilds() const { return pathRebuilds_; }
    /// The widget a touch going down at `pixel` would go to (after Layout), or nullptr.
    Widget* RouteTouch(Vec2 pixel) const;
    /// The widget holding the current touch.
    Widget* captor() const { return captor_.get(); }
    /// The pointer went down on a widget this frame (not on the joystick or the world).
    bool touchTakenByWidget() const { return touchTakenByWidget_; }

    /// Draws from now on with these resources (the window's fonts and sprites); nullptr stops.
    void EnableDrawing(UiResources* resources) { resources_ = resources; }

    /// Reference pixels to screen pixels for a screen of `screenSize`.
    static float ScreenScale(Vec2 screenSize);

private:
    friend class Widget;
    // A node on the way from widgets up to its scene root, and how many widgets' ways pass it.
    struct PathNode {
        Node* node;
        uint32_t widgets;
    };
    using Paths = std::vector<PathNode>;

    // A node the layout visits, in tree order: only nodes on the widgets' branches, with the
    // widgets among its components. Worked out again only when the branches change, so a frame's
    // layout reads no component lists, no off-branch children and searches nothing.
    struct LayoutStep {
        Node* node;
        uint32_t parent;  // the step whose rect and state this one inherits; kNoStep: the screen's
        uint32_t end;     // the step after this one's branch, where an inactive node jumps to
        uint32_t widgetsBegin, widgetsEnd;  // into the scope's widgets
        bool canvas;                        // a canvas was listed on the node
    };
    static constexpr uint32_t kNoStep = ~0u;
    struct LayoutProgram {
        std::vector<LayoutStep> steps;
        std::vector<Widget*> widgets;
        std::vector<Rect> rects;          // each step's rect for its branch, as laid out
        std::vector<WidgetState> states;  // and the state it hands down
        uint64_t revision = ~0ull;        // of the branches it was worked out from
    };
    void BuildProgram(const Scene& scene, Scope scope);
    void BuildSteps(Node& node, uint32_t parent, LayoutProgram& program, const Paths& paths);
    void RunProgram(LayoutProgram& program, const Rect& screen, const WidgetState& root,
                    const CanvasProjection* camera, Scope scope);
    bool PathsCurrent(const Scene& scene) const;
    void RebuildPaths(const Scene& scene);
    /// A widget has just joined or left the list: its way up is counted in or out of the
    /// branches, when they were current before; otherwise the next layout rebuilds them.
    void WidgetJoined(Widget& w) { UpdatePaths(w, +1); }
    void WidgetLeft(Widget& w) { UpdatePaths(w, -1); }
    void UpdatePaths(Widget& w, int step);
    bool InWorld(const Node& node) const;
    static bool OnPaths(const Paths& paths, const Node* node);
    const WorldCanvas* CanvasOf(const Node& node) const;

    ComponentList<Widget> widgets_;
    ComponentList<WorldCanvas> canvases_;
    // Every node on the way from a widget up to its scene root, sorted, by scope (the screen's
    // widgets alone; all), and the widgets themselves, sorted. Rebuilt when a canvas comes or
    // goes or a node leaves its parent; a widget joining or leaving the list (every enemy's
    // spawn and death switch its health bar) counts its own way in or out.
    std::array<Paths, 2> widgetPaths_;
    std::vector<Node*> pathScratch_;  // the rebuild's nodes before they are counted
    std::vector<const Component*> widgetComponents_;
    const Scene* pathsScene_ = nullptr;
    // The canvases by their node, sorted: a node's own components are not searched for one.
    struct CanvasEntry {
        const Node* node;
        const WorldCanvas* canvas;
        size_t order;
    };
    std::vector<CanvasEntry> canvasNodes_;
    uint64_t pathsWidgetChanges_ = 0;
    uint64_t pathsCanvasChanges_ = 0;
    uint64_t pathsHierarchyChanges_ = 0;
    uint64_t pathRebuilds_ = 0;
    uint64_t pathsRevision_ = 0;  // grows whenever the branches or the widgets on them change
    std::array<LayoutProgram, 2> programs_;
    std::vector<Widget*> ordered_;  // tree order, reused every frame
    Handle<Widget> captor_;
    bool touchTakenByWidget_ = false;
    UiResources* resources_ = nullptr;
    Vec2 screen_{0.0f};
    uint64_t fullLayouts_ = 0;
};

}  // namespace gf
