// The branches the widget layout walks: kept as widgets come and go (a health bar switched on
// at a spawn and off at a death counts its own way up), worked out anew when a node leaves its
// parent or a canvas comes. Whatever the changes, a layout reaches exactly the enabled widgets
// of the active tree, in tree order, the screen's alone leaving out what hangs under a canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/widgets/group.h"
#include "platform/widgets/image.h"
#include "platform/widgets/widget_system.h"
#include "platform/widgets/world_canvas.h"
#include "scene_fixture.h"

namespace gf {
namespace {

const Vec2 kScreen(540, 960);

// What the screen's layout must reach, found by walking the whole tree.
void ScreenWidgets(Node& node, std::vector<Widget*>& out) {
    if (!node.activeInHierarchy()) return;
    for (const auto& c : node.components())
        if (Node::As<WorldCanvas>(c.get()) && !c->isDestroyed()) return;
    for (const auto& c : node.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled() && !w->isDestroyed())
            out.push_back(w);
    for (Node* child : node.children()) ScreenWidgets(*child, out);
}

// Where each of them must land, worked out from the tree alone: a widget lies in its nearest
// widget ancestor's rect (the first widget on that node), groups fade and lock what is below.
struct Placed {
    Widget* widget;
    Rect rect;
    float alpha;
    bool interactable;
};
void ScreenPlaces(Node& node, const Rect& parent, WidgetState state, std::vector<Placed>& out) {
    if (!node.activeInHierarchy()) return;
    for (const auto& c : node.components())
        if (Node::As<WorldCanvas>(c.get()) && !c->isDestroyed()) return;
    Rect own = parent;
    bool first = true;
    for (const auto& c : node.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w || !w->enabled() || w->isDestroyed()) continue;
        if (auto* g = dynamic_cast<Group*>(w)) {
            state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            state.interactable = state.interactable && g->interactable;
        }
        const Rect r = LayoutRect(parent, state.scale, w->anchorMin, w->anchorMax, w->pivot,
                                  w->position, w->size);
        if (first) own = r;
        first = false;
        out.push_back({w, r, state.alpha, state.interactable});
    }
    for (Node* child : node.children()) ScreenPlaces(*child, own, state, out);
}

class WidgetPaths : public ::testing::Test {
protected:
    WidgetPaths() : widgets(f.engine().GetSystem<WidgetSystem>()) {}

    std::vector<Widget*> Expected() {
        std::vector<Widget*> out;
        for (Node* root : f.scene().roots()) ScreenWidgets(*root, out);
        return out;
    }
    // The screen's layout; the full one must agree, as no camera shows the canvases here.
    std::vector<Widget*> LaidOut() {
        widgets->Layout(f.scene(), kScreen, WidgetSystem::Scope::All);
        const std::vector<Widget*> all = widgets->laidOut();
        widgets->Layout(f.scene(), kScreen, WidgetSystem::Scope::ScreenOnly);
        EXPECT_EQ(widgets->laidOut(), all);
        return widgets->laidOut();
    }

    test::SceneFixture f;
    WidgetSystem* widgets;
};

TEST_F(WidgetPaths, HealthBarsSwitchedOnAndOffAreCountedWithoutARebuild) {
    // An enemy's make-up: a root, a canvas below it, a bar of two images; and a screen button.
    Node* hud = f.Spawn("Hud");
    Widget* button = f.Spawn("Button", hud)->AddComponent<Image>();
    std::vector<Node*> bars;
    for (int i = 0; i < 8; ++i) {
        Node* enemy = f.Spawn("Enemy");
        Node* canvas = f.Spawn("Canvas", enemy);
        canvas->AddComponent<WorldCanvas>();
        Node* bar = f.Spawn("Bar", canvas);
        bar->AddComponent<Image>();
        f.Spawn("Fill", bar)->AddComponent<Image>();
        bars.push_back(bar);
    }
    ASSERT_EQ(LaidOut(), std::vector<Widget*>{button});
    const uint64_t rebuilds = widgets->pathRebuilds();

    for (int round = 0; round < 3; ++round) {
        for (size_t i = round % 2; i < bars.size(); i += 2)
            bars[i]->SetActive(!bars[i]->activeSelf());
        button->SetEnabled(round != 1);
        EXPECT_EQ(LaidOut(), Expected()) << "round " << round;
    }
    // A widget under the canvas moved onto the screen is found there: a node left its parent.
    Node* fill = bars[1]->children()[0];
    fill->SetParent(hud);
    bars[1]->SetActive(true);
    EXPECT_EQ(widgets->pathRebuilds(), rebuilds);
    const std::vector<Widget*> after = LaidOut();
    EXPECT_EQ(after, Expected());
    EXPECT_NE(std::find(after.begin(), after.end(), fill->GetComponent<Image>()), after.end());
    EXPECT_EQ(widgets->pathRebuilds(), rebuilds + 1);
}

TEST_F(WidgetPaths, AnyMixOfChangesLeavesTheLayoutReachingWhatTheTreeHolds) {
    Random random(3);
    std::vector<Handle<Node>> nodes;
    for (int i = 0; i < 40; ++i) {
        Node* parent =
            nodes.empty() || random.Range(0, 5) == 0
                ? nullptr
                : nodes[static_cast<size_t>(random.Range(0, static_cast<int>(nodes.size())))].get();
        Node* n = f.Spawn("N", parent);
        if (random.Range(0, 2) == 0) n->AddComponent<Image>();
        if (random.Range(0, 8) == 0) n->AddComponent<Group>();
        if (random.Range(0, 10) == 0) n->AddComponent<WorldCanvas>();
        nodes.push_back(n);
    }
    auto any = [&]() -> Node* {
        Node* n = nodes[static_cast<size_t>(random.Range(0, static_cast<int>(nodes.size())))].get();
        return n && !n->isDestroyed() ? n : nullptr;
    };
    for (int step = 0; step < 400; ++step) {
        // One to three changes between layouts, as a frame may bring.
        for (int change = random.Range(1, 4); change > 0; --change) {
            Node* n = any();
            if (!n) continue;
            switch (random.Range(0, 14)) {
                case 0:
                case 1:
                case 2:
                case 3:
                    n->SetActive(!n->activeSelf());
                    break;
                case 4:
                case 5:
                case 6:
                case 7:
                    for (const auto& c : n->components())
                        if (dynamic_cast<Widget*>(c.get())) c->SetEnabled(!c->enabled());
                    break;
                case 8:
                case 9:
                    n->SetParent(random.Range(0, 4) == 0 ? nullptr : any());
                    break;
                case 10:
                    n->AddComponent<Image>();
                    break;
                case 11:
                    if (random.Range(0, 4) == 0) n->AddComponent<WorldCanvas>();
                    break;
                case 12:
                    if (random.Range(0, 3) == 0) n->Destroy();
                    break;
                default: {
                    Node* child = f.Spawn("New", n);
                    child->AddComponent<Image>();
                    nodes.push_back(child);
                }
            }
        }
        // What a widget shows changes between layouts without any node or widget coming or
        // going: the next layout must still place it anew.
        if (Node* n = any())
            for (const auto& c : n->components()) {
                if (auto* g = dynamic_cast<Group*>(c.get())) {
                    g->alpha = static_cast<float>(random.Range(0, 5)) * 0.25f;
                    g->interactable = random.Range(0, 3) != 0;
                } else if (auto* w = dynamic_cast<Widget*>(c.get())) {
                    w->position = Vec2(static_cast<float>(random.Range(-50, 50)), 10.0f);
                    w->size = Vec2(static_cast<float>(random.Range(0, 300)), 40.0f);
                    w->anchorMax = Vec2(static_cast<float>(random.Range(0, 3)) * 0.5f);
                }
            }
        if (step % 5 == 0) f.Frames(1);  // the destroyed go
        ASSERT_EQ(LaidOut(), Expected()) << "step " << step;
        std::vector<Placed> places;
        WidgetState root;
        root.scale = WidgetSystem::ScreenScale(kScreen);
        for (Node* r : f.scene().roots()) ScreenPlaces(*r, Rect{{0, 0}, kScreen}, root, places);
        ASSERT_EQ(places.size(), widgets->laidOut().size()) << "step " << step;
        for (const Placed& p : places) {
            EXPECT_EQ(p.widget->rect().min, p.rect.min) << "step " << step;
            EXPECT_EQ(p.widget->rect().max, p.rect.max) << "step " << step;
            EXPECT_EQ(p.widget->state().alpha, p.alpha) << "step " << step;
            EXPECT_EQ(p.widget->state().interactable, p.interactable) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace gf
