#include "platform/widgets/widget_system.h"

#include <imgui.h>

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/system_registry.h"
#include "platform/input/input_system.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/group.h"
#include "platform/widgets/joystick.h"
#include "platform/widgets/text_input.h"
#include "platform/widgets/ui_painter.h"
#include "platform/widgets/world_canvas.h"

namespace gf {

float WidgetSystem::ScreenScale(Vec2 screenSize) {
    return std::min(screenSize.x / kReferenceResolution.x, screenSize.y / kReferenceResolution.y);
}

void WidgetSystem::BuildSteps(Node& node, uint32_t parent, LayoutProgram& program,
                              const Paths& paths) {
    const auto index = static_cast<uint32_t>(program.steps.size());
    LayoutStep step{&node, parent, 0, static_cast<uint32_t>(program.widgets.size()), 0, false};
    const auto canvas =
        std::lower_bound(canvasNodes_.begin(), canvasNodes_.end(), &node,
                         [](const CanvasEntry& entry, const Node* n) { return entry.node < n; });
    step.canvas = canvas != canvasNodes_.end() && canvas->node == &node;
    // The enabled widgets among its components, in their order; whether each is still enabled
    // and alive is asked at every layout.
    for (const auto& c : node.components())
        if (std::binary_search(widgetComponents_.begin(), widgetComponents_.end(), c.get()))
            program.widgets.push_back(static_cast<Widget*>(c.get()));
    step.widgetsEnd = static_cast<uint32_t>(program.widgets.size());
    program.steps.push_back(step);
    // Only branches that lead to a widget: an enemy's model parts hold none.
    for (Node* child : node.children())
        if (OnPaths(paths, child)) BuildSteps(*child, index, program, paths);
    program.steps[index].end = static_cast<uint32_t>(program.steps.size());
}

void WidgetSystem::BuildProgram(const Scene& scene, Scope scope) {
    LayoutProgram& program = programs_[static_cast<size_t>(scope)];
    program.steps.clear();
    program.widgets.clear();
    const Paths& paths = widgetPaths_[static_cast<size_t>(scope)];
    for (Node* n : scene.roots())
        if (OnPaths(paths, n)) BuildSteps(*n, kNoStep, program, paths);
    program.rects.resize(program.steps.size());
    program.states.resize(program.steps.size());
    program.revision = pathsRevision_;
}

void WidgetSystem::RunProgram(LayoutProgram& program, const Rect& screen, const WidgetState& root,
                              const CanvasProjection* camera, Scope scope) {
    const auto count = static_cast<uint32_t>(program.steps.size());
    for (uint32_t i = 0; i < count;) {
        const LayoutStep& step = program.steps[i];
        if (!step.node->activeInHierarchy()) {
            i = step.end;
            continue;
        }
        const Rect& parent = step.parent == kNoStep ? screen : program.rects[step.parent];
        WidgetState state = step.parent == kNoStep ? root : program.states[step.parent];
        Rect own = parent;
        if (const WorldCanvas* canvas = step.canvas ? CanvasOf(*step.node) : nullptr) {
            float scale = 1.0f;
            if (scope == Scope::ScreenOnly || !camera || !canvas->isActiveAndEnabled() ||
                !canvas->ScreenRect(*camera, screen_, own, scale)) {
                i = step.end;
                continue;
            }
            state.scale = scale;
            state.touchable = false;  // bars in the world never take the finger from the joystick
        }
        bool first = true;
        for (uint32_t k = step.widgetsBegin; k < step.widgetsEnd; ++k) {
            Widget* w = program.widgets[k];
            if (w->isDestroyed() || !w->enabled()) continue;
            if (auto* g = Node::As<Group>(w)) {
                state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
                state.interactable = state.interactable && g->interactable;
            }
            w->rect_ = LayoutRect(parent, state.scale, w->anchorMin, w->anchorMax, w->pivot,
                                  w->position, w->size);
            w->state_ = state;
            if (first) own = w->rect_;
            first = false;
            ordered_.push_back(w);
        }
        program.rects[i] = own;
        program.states[i] = state;
        ++i;
    }
}

const WorldCanvas* WidgetSystem::CanvasOf(const Node& node) const {
    auto it =
        std::lower_bound(canvasNodes_.begin(), canvasNodes_.end(), &node,
                         [](const CanvasEntry& entry, const Node* n) { return entry.node < n; });
    for (; it != canvasNodes_.end() && it->node == &node; ++it)
        if (!it->canvas->isDestroyed()) return it->canvas;
    return nullptr;
}

namespace {

auto PathOrder = [](const auto& entry, const Node* n) { return entry.node < n; };

}  // namespace

bool WidgetSystem::OnPaths(const Paths& paths, const Node* node) {
    auto it = std::lower_bound(paths.begin(), paths.end(), node, PathOrder);
    return it != paths.end() && it->node == node;
}

bool WidgetSystem::InWorld(const Node& node) const {
    // By the canvas list alone, not whether a canvas is being taken away: a widget is counted
    // out of the branches it was counted into.
    for (const Node* n = &node; n; n = n->parent()) {
        auto it = std::lower_bound(canvasNodes_.begin(), canvasNodes_.end(), n, PathOrder);
        if (it != canvasNodes_.end() && it->node == n) return true;
    }
    return false;
}

bool WidgetSystem::PathsCurrent(const Scene& scene) const {
    return pathsScene_ == &scene && pathsWidgetChanges_ == widgets_.changes() &&
           pathsCanvasChanges_ == canvases_.changes() &&
           pathsHierarchyChanges_ == scene.hierarchyChanges();
}

void WidgetSystem::RebuildPaths(const Scene& scene) {
    ++pathRebuilds_;
    widgetComponents_.clear();
    canvasNodes_.clear();
    for (WorldCanvas* c : canvases_.items())
        if (c) canvasNodes_.push_back({c->node(), c, canvasNodes_.size()});
    // Of two canvases on one node, the one listed first is used (a sort by list order too, as
    // a stable sort would need a buffer of its own).
    std::sort(canvasNodes_.begin(), canvasNodes_.end(),
              [](const CanvasEntry& a, const CanvasEntry& b) {
                  return a.node != b.node ? a.node < b.node : a.order < b.order;
              });
    for (size_t scope = 0; scope < widgetPaths_.size(); ++scope) {
        pathScratch_.clear();
        for (Widget* w : widgets_.items()) {
            if (!w) continue;
            const bool counted = scope == static_cast<size_t>(Scope::All) || !InWorld(*w->node());
            if (scope == static_cast<size_t>(Scope::All)) {
                widgetComponents_.push_back(w);
                w->pathsOnScreen_ = !InWorld(*w->node());
            }
            if (!counted) continue;
            for (Node* n = w->node(); n; n = n->parent()) pathScratch_.push_back(n);
        }
        std::sort(pathScratch_.begin(), pathScratch_.end());
        Paths& paths = widgetPaths_[scope];
        paths.clear();
        for (Node* n : pathScratch_) {
            if (!paths.empty() && paths.back().node == n)
                ++paths.back().widgets;
            else
                paths.push_back({n, 1});
        }
    }
    std::sort(widgetComponents_.begin(), widgetComponents_.end());
    ++pathsRevision_;
    pathsScene_ = &scene;
    pathsWidgetChanges_ = widgets_.changes();
    pathsCanvasChanges_ = canvases_.changes();
    pathsHierarchyChanges_ = scene.hierarchyChanges();
}

void WidgetSystem::UpdatePaths(Widget& w, int step) {
    // Only a single join or leave since the branches were current: anything else (a node that
    // left its parent, a canvas made) waits for the next layout's rebuild.
    const Scene& scene = w.scene();
    if (pathsScene_ != &scene || pathsWidgetChanges_ + 1 != widgets_.changes() ||
        pathsCanvasChanges_ != canvases_.changes() ||
        pathsHierarchyChanges_ != scene.hierarchyChanges())
        return;
    auto own = std::lower_bound(widgetComponents_.begin(), widgetComponents_.end(), &w);
    const bool listed = own != widgetComponents_.end() && *own == &w;
    if (step > 0) {
        if (listed) return;  // cannot be: leave it to a rebuild
        widgetComponents_.insert(own, &w);
        w.pathsOnScreen_ = !InWorld(*w.node());
    } else {
        if (!listed) return;
        widgetComponents_.erase(own);
    }
    // A leave takes back what its join (or the rebuild since) counted: the same way up, as no
    // node has left its parent since.
    auto count = [&](Paths& paths) {
        for (Node* n = w.node(); n; n = n->parent()) {
            auto it = std::lower_bound(paths.begin(), paths.end(), n, PathOrder);
            const bool found = it != paths.end() && it->node == n;
            if (step > 0) {
                if (found)
                    ++it->widgets;
                else
                    paths.insert(it, {n, 1});
            } else if (!found) {
                return false;
            } else if (--it->widgets == 0) {
                paths.erase(it);
            }
        }
        return true;
    };
    bool kept = count(widgetPaths_[static_cast<size_t>(Scope::All)]);
    if (w.pathsOnScreen_)
        kept = count(widgetPaths_[static_cast<size_t>(Scope::ScreenOnly)]) && kept;
    ++pathsRevision_;
    if (!kept) {
        pathsScene_ = nullptr;  // the counts no longer hold: rebuild them
        return;
    }
    pathsWidgetChanges_ = widgets_.changes();
}

void WidgetSystem::Layout(Scene& scene, Vec2 screenSize, Scope scope) {
    ordered_.clear();
    screen_ = screenSize;
    if (scope == Scope::All) ++fullLayouts_;
    WidgetState root;
    root.scale = ScreenScale(screenSize);
    const Rect screen{{0.0f, 0.0f}, screenSize};
    // Only the branches that hold a widget are walked: the rest of the world has nothing to
    // lay out.
    if (!PathsCurrent(scene)) RebuildPaths(scene);
    const Camera* main = scope == Scope::All ? Camera::main() : nullptr;
    CanvasProjection projection;
    if (main) projection = CanvasProjection::Of(*main);
    const CanvasProjection* camera = main ? &projection : nullptr;
    LayoutProgram& program = programs_[static_cast<size_t>(scope)];
    if (program.revision != pathsRevision_) BuildProgram(scene, scope);
    RunProgram(program, screen, root, camera, scope);
}

Widget* WidgetSystem::RouteTouch(Vec2 pixel) const {
    for (auto it = ordered_.rbegin(); it != ordered_.rend(); ++it) {
        Widget* w = *it;
        if (!w->state().touchable || !w->state().interactable || w->state().alpha <= 0.0f) continue;
        if (w->TakesTouch() && w->rect().Contains(pixel)) return w;
    }
    for (auto it = ordered_.rbegin(); it != ordered_.rend(); ++it) {
        auto* j = Node::As<Joystick>(*it);
        // A hidden joystick still steers; one in a group switched off (a modal choice) does not.
        if (j && j->state().touchable && j->state().interactable && j->rect().Contains(pixel))
            return j;
    }
    return nullptr;
}

void WidgetSystem::Input(Engine& engine) {
    // What a touch can reach, as the frame begins; the world's bars wait for the render.
    Layout(engine.scene(), engine.screenSize(), Scope::ScreenOnly);
    const InputState* input = InputSystem::Current();
    touchTakenByWidget_ = false;
    if (!input) return;
    const Vec2 p = input->pointerPosition();
    auto release = [this](Vec2 at) {
        Widget* held = captor_.get();
        if (!held) return;
        captor_.reset();
        held->OnTouchUp(at, held->rect().Contains(at));
    };
    // A lift and a new touch in one frame: the lift ends the touch before, so the new one keeps
    // the widget it lands on (a thumb re-gripping the joystick stays on it).
    const bool retouched = input->pointerRetouched();
    if (retouched) release(input->pointerUpPosition());
    if (input->pointerDown()) {
        const Vec2 down = input->pointerDownPosition();
        Widget* target = RouteTouch(down);
        for (Widget* w : ordered_)
            if (w != target) w->OnTouchElsewhere();
        captor_ = target;
        if (target) {
            target->OnTouchDown(down);
            touchTakenByWidget_ = Node::As<Joystick>(target) == nullptr;
        }
    }
    if (Widget* held = captor_.get()) {
        held->OnTouchMove(p);
        if (input->pointerUp() && !retouched) release(p);
    }
    for (Widget* w : ordered_) {
        if (auto* j = Node::As<Joystick>(w))
            j->ReadDevices(*input);
        else if (auto* t = Node::As<TextInput>(w))
            t->ReadKeyboard(*input);
    }
}

void WidgetSystem::Render(Engine& engine) {
    if (!resources_ || !ImGui::GetCurrentContext()) return;
    // Everything drawn, laid out over this frame's poses and fields: the game steps since the
    // input phase moved nodes and changed them.
    Layout(engine.scene(), engine.screenSize(), Scope::All);
    UiPainter painter(ImGui::GetBackgroundDrawList(), *resources_);
    for (Widget* w : ordered_) {
        if (w->state().alpha <= 0.0f) continue;
        painter.SetAlpha(w->state().alpha);
        w->Draw(painter);
    }
}

GF_REGISTER_SYSTEM(WidgetSystem, system_order::kInput + 10,
                   [](Engine&) { return std::make_unique<WidgetSystem>(); })

}  // namespace gf
