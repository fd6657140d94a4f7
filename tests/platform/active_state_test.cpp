// What a component answers when asked whether it is active and enabled, and what a handle
// answers once its object's memory holds another: both are kept rather than looked up, and
// each change that moves them must reach them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/memory/slot_pool.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"
#include "probe_component.h"
#include "scene_fixture.h"

namespace gf {

// Notes, in its enabled and disabled hooks, what its partner on the same node answers then.
class PartnerWatcher final : public Component {
    GF_TYPE(PartnerWatcher)

public:
    static void Describe(TypeBuilder<PartnerWatcher>&) {}
    Handle<Component> partner;
    std::vector<std::string> seen;
    void OnEnabled() override { Note("enabled"); }
    void OnDisabled() override { Note("disabled"); }
    void Note(const char* hook) {
        seen.push_back(std::string(hook) + ":" +
                       (partner && partner->isActiveAndEnabled() ? "on" : "off"));
    }
};
GF_REGISTER(PartnerWatcher)

namespace {

// Root > Mid > Leaf, a probe on Leaf; Other is a second root, switched off.
struct Tree {
    explicit Tree(test::SceneFixture& f)
        : root(f.Spawn("Root")),
          mid(f.Spawn("Mid", root)),
          leaf(f.Spawn("Leaf", mid)),
          other(f.Spawn("Other")),
          probe(leaf->AddComponent<ProbeComponent>()) {
        other->SetActive(false);
    }
    Node* root;
    Node* mid;
    Node* leaf;
    Node* other;
    ProbeComponent* probe;
};

TEST(ActiveState, FollowsEveryChangeOfTheNodeTheAncestorsAndTheComponent) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        bool expected;
    };
    const Case cases[] = {
        {"untouched", [](Tree&) {}, true},
        {"own node off", [](Tree& t) { t.leaf->SetActive(false); }, false},
        {"grandparent off", [](Tree& t) { t.root->SetActive(false); }, false},
        {"grandparent off and on",
         [](Tree& t) {
             t.root->SetActive(false);
             t.root->SetActive(true);
         },
         true},
        {"parent off, own node off and on",
         [](Tree& t) {
             t.mid->SetActive(false);
             t.leaf->SetActive(false);
             t.leaf->SetActive(true);
         },
         false},
        {"disabled", [](Tree& t) { t.probe->SetEnabled(false); }, false},
        {"disabled and enabled",
         [](Tree& t) {
             t.probe->SetEnabled(false);
             t.probe->SetEnabled(true);
         },
         true},
        {"enabled while its node is off, node back on",
         [](Tree& t) {
             t.probe->SetEnabled(false);
             t.leaf->SetActive(false);
             t.probe->SetEnabled(true);
             t.leaf->SetActive(true);
         },
         true},
        {"moved under a node that is off", [](Tree& t) { t.leaf->SetParent(t.other); }, false},
        {"moved under an inactive branch, then to the roots",
         [](Tree& t) {
             t.leaf->SetParent(t.other);
             t.leaf->SetParent(nullptr);
         },
         true},
        {"moved with its parent under a node that is off",
         [](Tree& t) { t.mid->SetParent(t.other); }, false},
        {"the node that is off switched on after the move",
         [](Tree& t) {
             t.mid->SetParent(t.other);
             t.other->SetActive(true);
         },
         true},
        {"destroyed, still there until the frame ends", [](Tree& t) { t.leaf->Destroy(); }, true},
        {"destroyed, then its node off",
         [](Tree& t) {
             t.leaf->Destroy();
             t.leaf->SetActive(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SceneFixture f;
        Tree t(f);
        f.Frames(1);
        c.change(t);
        EXPECT_EQ(t.probe->isActiveAndEnabled(), c.expected);
        EXPECT_EQ(t.probe->isActiveAndEnabled(), t.probe->enabled() && t.leaf->activeInHierarchy());
        f.Frames(1);  // the flush of what was destroyed must not trip over the state either
    }
}

TEST(ActiveState, AHookSeesItsNeighboursAsTheyAreNowNotAsTheyWere) {
    test::SceneFixture f;
    Node* n = f.Spawn("A");
    auto* watcher = n->AddComponent<PartnerWatcher>();
    auto* partner = n->AddComponent<ProbeComponent>();
    watcher->partner = partner;
    f.Frames(1);
    watcher->seen.clear();
    // Switched off: the watcher's hook runs before the partner's, yet the node is off already.
    n->SetActive(false);
    // Switched on: the partner is enabled after the watcher, so it is not on yet.
    n->SetActive(true);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"disabled:off", "enabled:off"}));
    EXPECT_TRUE(partner->isActiveAndEnabled());
}

TEST(ActiveState, AHandleToAFreedNodeReadsAbsentWhenANewNodeTakesItsPlace) {
    test::SceneFixture f;
    Node* old = f.Spawn("Old");
    Node* oldChild = f.Spawn("OldChild", old);
    ProbeComponent* oldProbe = oldChild->AddComponent<ProbeComponent>();
    oldChild->SetLocalPosition({3, 4, 5});
    old->SetActive(false);
    Handle<Node> hOld = old, hChild = oldChild;
    Handle<ProbeComponent> hProbe = oldProbe;
    old->Destroy();
    f.Frames(1);

    // Made as a replacement is: after the death, of the same shape.
    Node* fresh = f.Spawn("Fresh");
    Node* freshChild = f.Spawn("FreshChild", fresh);
    ProbeComponent* freshProbe = freshChild->AddComponent<ProbeComponent>();
    if (SlotPool::kPooled) {
        // The test means something only if the memory really is taken again.
        EXPECT_TRUE(fresh == old || fresh == oldChild);
        EXPECT_TRUE(freshChild == old || freshChild == oldChild);
    }
    EXPECT_FALSE(hOld);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hProbe);
    EXPECT_EQ(hOld.get(), nullptr);
    // The new nodes start as new nodes, whatever the slot held.
    EXPECT_EQ(Handle<Node>(freshChild).get(), freshChild);
    EXPECT_EQ(freshChild->parent(), fresh);
    EXPECT_TRUE(freshChild->activeInHierarchy());
    EXPECT_TRUE(fresh->children().size() == 1 && fresh->child(0) == freshChild);
    EXPECT_EQ(freshChild->localPosition(), Vec3(0.0f));
    EXPECT_EQ(freshChild->position(), Vec3(0.0f));
    EXPECT_EQ(freshChild->components().size(), 1u);
    EXPECT_EQ(f.scene().FindPath("Old"), nullptr);
    EXPECT_EQ(f.scene().FindPath("Fresh/FreshChild"), freshChild);
    f.Frames(1);
    EXPECT_TRUE(freshProbe->isActiveAndEnabled());
    EXPECT_EQ(freshProbe->frames, 1);
}

}  // namespace
}  // namespace gf
