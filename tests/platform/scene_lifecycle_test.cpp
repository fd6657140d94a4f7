#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/physics/collider_kinds.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/scene.h"
#include "probe_component.h"
#include "scene_fixture.h"

namespace gf {

// Components that declare where their steps run; each notes them in the probe journal.
class WorldBuilderProbe final : public Component {
    GF_TYPE(WorldBuilderProbe)

public:
    static void Describe(TypeBuilder<WorldBuilderProbe>& t) { t.Setup(SetupOrder::Build); }
    /// Switched on by the first-enabled step, as a character setup switches on the worn model.
    Handle<Node> dormant;
    void OnFirstEnabled() override {
        ProbeComponent::Journal().push_back("build:first");
        if (Node* n = dormant.get()) n->SetActive(true);
    }
};
GF_REGISTER(WorldBuilderProbe)

class RoundStarterProbe final : public Component {
    GF_TYPE(RoundStarterProbe)

public:
    static void Describe(TypeBuilder<RoundStarterProbe>& t) { t.Setup(SetupOrder::Start); }
    void OnFirstEnabled() override { ProbeComponent::Journal().push_back("start:first"); }
};
GF_REGISTER(RoundStarterProbe)

class InputStepProbe final : public Component {
    GF_TYPE(InputStepProbe)

public:
    static void Describe(TypeBuilder<InputStepProbe>& t) { t.Steps(StepOrder::Input); }
    void OnFrame() override { ProbeComponent::Journal().push_back("input:frame"); }
};
GF_REGISTER(InputStepProbe)

class FollowStepProbe final : public Component {
    GF_TYPE(FollowStepProbe)

public:
    static void Describe(TypeBuilder<FollowStepProbe>& t) { t.Steps(StepOrder::Follow); }
    void OnFrame() override { ProbeComponent::Journal().push_back("follow:frame"); }
    void OnLateFrame() override { ProbeComponent::Journal().push_back("follow:late"); }
};
GF_REGISTER(FollowStepProbe)

// Notes its frame steps by number; once, its step switches one later member on and one off.
class RelayProbe final : public Component {
    GF_TYPE(RelayProbe)

public:
    static void Describe(TypeBuilder<RelayProbe>&) {}
    int number = 0;
    Handle<Component> switchOn, switchOff;
    void OnFrame() override {
        ProbeComponent::Journal().push_back(std::to_string(number));
        if (Component* c = switchOn.get()) c->SetEnabled(true);
        if (Component* c = switchOff.get()) c->SetEnabled(false);
        switchOn = {};
        switchOff = {};
    }
};
GF_REGISTER(RelayProbe)

namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { ProbeComponent::Journal().clear(); }
    Journal& journal() { return ProbeComponent::Journal(); }
    test::SceneFixture f;
};

TEST_F(LifecycleTest, HooksRunInOrderAndFirstEnabledWaitsForTheFrame) {
    ProbeComponent* p = f.Spawn("A")->AddComponent<ProbeComponent>();
    p->journalFrames = true;
    EXPECT_EQ(journal(), (Journal{"probe:created", "probe:enabled"}));
    f.Frames(1);
    EXPECT_EQ(journal(), (Journal{"probe:created", "probe:enabled", "probe:first", "probe:frame",
                                  "probe:late"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersCreationAndGetsNoHooks) {
    Node* n = f.Spawn("A");
    n->SetActive(false);
    ProbeComponent* p = n->AddComponent<ProbeComponent>();
    f.Frames(3);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(p->frames, 0);
    n->SetActive(true);
    f.Frames(2);
    EXPECT_EQ(journal(), (Journal{"probe:created", "probe:enabled", "probe:first"}));
    EXPECT_EQ(p->frames, 2);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameOrPhysicsSteps) {
    ProbeComponent* p = f.Spawn("A")->AddComponent<ProbeComponent>();
    f.Frames(3);
    const int frames = p->frames, steps = p->physicsSteps;
    EXPECT_GT(steps, 0);
    p->SetEnabled(false);
    f.Frames(3);
    EXPECT_EQ(p->frames, frames);
    EXPECT_EQ(p->physicsSteps, steps);
    EXPECT_EQ(journal().back(), "probe:disabled");
}

TEST_F(LifecycleTest, DeactivatingAParentReachesEveryDescendant) {
    Node* parent = f.Spawn("Parent");
    Node* child = f.Spawn("Child", parent);
    ProbeComponent* p = child->AddComponent<ProbeComponent>();
    f.Frames(1);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(p->isActiveAndEnabled());
    EXPECT_EQ(journal().back(), "probe:disabled");
    parent->SetActive(true);
    EXPECT_EQ(journal().back(), "probe:enabled");
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameThenHandlesReadAbsent) {
    Node* n = f.Spawn("A");
    Node* child = f.Spawn("B", n);
    ProbeComponent* p = child->AddComponent<ProbeComponent>();
    Handle<Node> hn = n, hc = child;
    Handle<ProbeComponent> hp = p;
    f.Frames(1);
    n->Destroy();
    EXPECT_TRUE(hn);  // still there until the frame ends
    EXPECT_TRUE(n->isDestroyed());
    EXPECT_EQ(f.scene().FindPath("A"), nullptr);
    f.Frames(1);
    EXPECT_FALSE(hn);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    EXPECT_EQ(journal().back(), "probe:destroyed");
    EXPECT_EQ(journal()[journal().size() - 2], "probe:disabled");
}

TEST_F(LifecycleTest, AKeptResolutionAnswersAsItsHandleThroughDeathsAndSlotReuse) {
    Node* a = f.Spawn("A");
    Node* other = f.Spawn("Other");
    Handle<Node> h = a;
    ResolvedHandle<Node> kept;
    EXPECT_EQ(kept.Get(h), a);
    other->Destroy();
    f.Frames(1);
    EXPECT_EQ(kept.Get(h), a);
    Node* b = f.Spawn("B");
    h = b;
    EXPECT_EQ(kept.Get(h), b);
    // Its own object dies and a newcomer takes the freed slot: absent, never the newcomer.
    const ObjectId was = b->id();
    b->Destroy();
    f.Frames(1);
    Node* newcomer = f.Spawn("Newcomer");
    ASSERT_EQ(newcomer->id().index, was.index);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(kept.Get(h), nullptr);
    EXPECT_EQ(kept.Get(Handle<Node>{}), nullptr);
    EXPECT_EQ(kept.Get(Handle<Node>(newcomer)), newcomer);
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartOnTheNext) {
    ProbeComponent* a = f.Spawn("A")->AddComponent<ProbeComponent>();
    f.Frames(1);
    ProbeComponent* b = a->node()->AddComponent<ProbeComponent>();
    EXPECT_EQ(b->frames, 0);
    f.Frames(1);
    EXPECT_EQ(b->frames, 1);
    EXPECT_EQ(a->frames, 2);
}

TEST_F(LifecycleTest, SetupBandsRunInTheirOrderWhateverTheOrderOfTheNodes) {
    // Spawned against the wanted order: the starter first, the builder last.
    f.Spawn("Starter")->AddComponent<RoundStarterProbe>();
    f.Spawn("Listener")->AddComponent<ProbeComponent>()->label = "listener";
    Node* model = f.Spawn("Model");
    model->SetActive(false);
    model->AddComponent<ProbeComponent>()->label = "model";
    f.Spawn("Setup")->AddComponent<WorldBuilderProbe>()->dormant = model;
    journal().clear();
    f.Frames(1);
    // The model the builder switched on still sets up before the starter.
    EXPECT_EQ(journal(), (Journal{"build:first", "model:created", "model:enabled", "listener:first",
                                  "model:first", "start:first"}));
}

TEST_F(LifecycleTest, StepBandsRunInTheirOrderWithinEachPhase) {
    f.Spawn("Follow")->AddComponent<FollowStepProbe>();
    auto* plain = f.Spawn("Plain")->AddComponent<ProbeComponent>();
    plain->journalFrames = true;
    Node* input = f.Spawn("Input");
    input->AddComponent<InputStepProbe>();
    f.Frames(1);
    journal().clear();
    f.Frames(1);
    EXPECT_EQ(journal(),
              (Journal{"input:frame", "probe:frame", "follow:frame", "probe:late", "follow:late"}));
    // Leaving and joining again keeps the band.
    input->SetActive(false);
    input->SetActive(true);
    plain->node()->SetActive(false);
    plain->node()->SetActive(true);
    journal().clear();
    f.Frames(1);
    EXPECT_EQ(journal(),
              (Journal{"input:frame", "probe:frame", "follow:frame", "probe:late", "follow:late"}));
}

// The walk skips the members that are switched off without asking them; what comes back must
// take its old place among the rest, whichever way it was switched off, and in every phase.
TEST(LifecycleOrderTest, ComponentsSwitchedOffAndOnAgainKeepTheirPlaceInEachPhase) {
    Journal& journal = ProbeComponent::Journal();
    struct Case {
        const char* name;
        void (*off)(ProbeComponent&);
        void (*on)(ProbeComponent&);
    };
    const Case cases[] = {
        {"the node", [](ProbeComponent& p) { p.node()->SetActive(false); },
         [](ProbeComponent& p) { p.node()->SetActive(true); }},
        {"the component", [](ProbeComponent& p) { p.SetEnabled(false); },
         [](ProbeComponent& p) { p.SetEnabled(true); }},
        {"a parent", [](ProbeComponent& p) { p.node()->parent()->SetActive(false); },
         [](ProbeComponent& p) { p.node()->parent()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SceneFixture fixture;
        std::vector<ProbeComponent*> probes;
        for (const char* label : {"a", "b", "c", "d"}) {
            Node* holder = fixture.Spawn(std::string(label) + " holder");
            ProbeComponent* p = fixture.Spawn(label, holder)->AddComponent<ProbeComponent>();
            p->label = label;
            p->journalFrames = true;
            probes.push_back(p);
        }
        fixture.Frames(1);
        c.off(*probes[1]);
        c.off(*probes[2]);
        journal.clear();
        fixture.Frames(1);
        EXPECT_EQ(journal, (Journal{"a:frame", "d:frame", "a:late", "d:late"}));
        // Back in the other order: each still steps where it joined.
        c.on(*probes[2]);
        c.on(*probes[1]);
        const int physicsSteps = probes[1]->physicsSteps;
        journal.clear();
        fixture.Frames(1);
        EXPECT_EQ(journal, (Journal{"a:frame", "b:frame", "c:frame", "d:frame", "a:late", "b:late",
                                    "c:late", "d:late"}));
        fixture.Frames(3);
        EXPECT_GT(probes[1]->physicsSteps, physicsSteps);
        journal.clear();
    }
}

// A level's step lists are long and mostly parked; the walk passes the parked ones by their
// live flags, 64 to a word, across the words' edges, and still sees a step switch a later
// member on or off in the same walk, and after members leave and the lists close up.
TEST(LifecycleOrderTest, AWalkOfMostlyParkedMembersRunsTheLiveOnesInTheirOrder) {
    Journal& journal = ProbeComponent::Journal();
    test::SceneFixture f;
    std::vector<RelayProbe*> members;
    for (int i = 0; i < 200; ++i) {
        members.push_back(f.Spawn("m" + std::to_string(i))->AddComponent<RelayProbe>());
        members.back()->number = i;
    }
    f.Frames(1);
    const std::vector<int> live = {0, 63, 64, 65, 127, 128, 150, 192, 199};
    for (int i = 0; i < 200; ++i)
        if (std::find(live.begin(), live.end(), i) == live.end()) members[i]->SetEnabled(false);
    members[63]->switchOn = members[100];
    members[63]->switchOff = members[150];
    journal.clear();
    f.Frames(1);
    EXPECT_EQ(journal, (Journal{"0", "63", "64", "65", "100", "127", "128", "192", "199"}));
    members[64]->node()->Destroy();
    members[0]->node()->Destroy();
    f.Frames(1);  // destroyed at the frame's end, the lists closed up
    journal.clear();
    f.Frames(1);
    EXPECT_EQ(journal, (Journal{"63", "65", "100", "127", "128", "192", "199"}));
}

TEST_F(LifecycleTest, SurvivorsOutliveASceneLoadAndTheRestGo) {
    Node* keep = f.Spawn("Keep");
    Node* child = f.Spawn("Inner", keep);
    child->MarkSurvivesLoads();  // moves it to the roots
    Node* gone = f.Spawn("Gone");
    Handle<Node> hkeep = keep, hchild = child, hgone = gone;
    f.scene().DestroyAllExceptSurvivors();
    EXPECT_FALSE(hkeep);
    EXPECT_TRUE(hchild);
    EXPECT_EQ(hchild->parent(), nullptr);
    EXPECT_FALSE(hgone);
}

TEST_F(LifecycleTest, AppPauseReachesLiveComponentsOnly) {
    f.Spawn("A")->AddComponent<ProbeComponent>()->label = "a";
    Node* off = f.Spawn("B");
    off->AddComponent<ProbeComponent>()->label = "b";
    off->SetActive(false);
    journal().clear();
    f.engine().SetAppPaused(true);
    f.engine().SetAppPaused(false);
    EXPECT_EQ(journal(), (Journal{"a:paused", "a:resumed"}));
}

TEST(NodeTest, FindComponentsInParentsAndChildren) {
    test::SceneFixture f;
    Node* root = f.Spawn("Root");
    Node* mid = f.Spawn("Mid", root);
    Node* leaf = f.Spawn("Leaf", mid);
    ProbeComponent* top = root->AddComponent<ProbeComponent>();
    ProbeComponent* deep = leaf->AddComponent<ProbeComponent>();
    EXPECT_EQ(leaf->GetComponentInParent<ProbeComponent>(), deep);
    EXPECT_EQ(mid->GetComponentInParent<ProbeComponent>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<ProbeComponent>(), deep);
    mid->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<ProbeComponent>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<ProbeComponent>(true), deep);
    std::vector<ProbeComponent*> all;
    f.scene().FindComponents(all, true);
    EXPECT_EQ(all, (std::vector<ProbeComponent*>{top, deep}));
    EXPECT_EQ(f.scene().FindPath("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
}

TEST(NodeTest, WorldPoseFollowsParentsAndSurvivesReparenting) {
    test::SceneFixture f;
    Node* parent = f.Spawn("P");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(EulerDegrees({0, 90, 0}));
    Node* child = f.Spawn("C", parent);
    child->SetLocalPosition({0, 0, 1});  // one unit along the parent's forward
    const Vec3 p = child->position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->position().x, 11.0f, 1e-5f);
    parent->SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 11.0f, 1e-5f);
}

TEST(NodeTest, AChildFollowsEveryChangeOfItsParentAfterWritesOfThePoseItAlreadyHad) {
    struct Case {
        const char* what;
        void (*write)(Node&, float);  // writes a pose part of the given size
    };
    const Case cases[] = {
        {"position",
         [](Node& n, float v) {
             n.SetLocalPosition({v, 0, 0});
         }},
        {"rotation",
         [](Node& n, float v) {
             n.SetLocalRotation(EulerDegrees({0, v * 10, 0}));
         }},
        // an unnormalised quaternion for the same turn is the same rotation
        {"rotation, unnormalised",
         [](Node& n, float v) {
             n.SetLocalRotation(EulerDegrees({0, v * 10, 0}) * 2.0f);
         }},
        {"scale", [](Node& n, float v) { n.SetLocalScale(Vec3(v)); }},
    };
    for (const Case& c : cases) {
        test::SceneFixture f;
        Node* parent = f.Spawn("P");
        Node* child = f.Spawn("C", parent);
        child->SetLocalPosition({0, 0, 1});
        Node* expected = f.Spawn("Expected");  // the child's pose worked out afresh
        for (float v : {2.0f, 2.0f, 3.0f, 3.0f, 2.0f}) {
            c.write(*parent, v);
            (void)child->localToWorld();  // read between writes, so the branch is clean
            c.write(*expected, v);
            const Vec3 want = expected->TransformPoint({0, 0, 1});
            const Vec3 got = child->position();
            EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-5f) << c.what << " at " << v;
        }
    }
}

// A child's world-position writes land where they were asked, however its ancestors moved,
// turned or grew since the last write: the parent's inverse is kept only while its pose holds.
TEST(NodeTest, WorldPositionWritesLandThereAfterEveryChangeOfTheAncestors) {
    struct Change {
        const char* what;
        void (*apply)(Node& grand, Node& parent);
    };
    const Change changes[] = {
        {"nothing", [](Node&, Node&) {}},
        {"parent moved",
         [](Node&, Node& p) { p.SetLocalPosition(p.localPosition() + Vec3(1, 0, 2)); }},
        {"parent turned",
         [](Node&, Node& p) {
             p.SetLocalRotation(p.localRotation() * EulerDegrees({0, 30, 10}));
         }},
        {"parent grew", [](Node&, Node& p) { p.SetLocalScale(p.localScale() * Vec3(2, 1, 0.5f)); }},
        {"grandparent moved",
         [](Node& g, Node&) { g.SetLocalPosition(g.localPosition() + Vec3(-3, 1, 0)); }},
        {"grandparent turned",
         [](Node& g, Node&) {
             g.SetLocalRotation(g.localRotation() * EulerDegrees({20, 0, 0}));
         }},
        {"parent's world position written",
         [](Node&, Node& p) {
             p.SetPosition({4, 5, 6});
         }},
    };
    test::SceneFixture f;
    Node* grand = f.Spawn("G");
    Node* parent = f.Spawn("P", grand);
    Node* child = f.Spawn("C", parent);
    grand->SetLocalPosition({1, 2, 3});
    for (const Change& c : changes) {
        c.apply(*grand, *parent);
        for (const Vec3 target : {Vec3(5, -1, 2), Vec3(5, 3, 2)}) {
            child->SetPosition(target);
            EXPECT_NEAR(glm::length(child->position() - target), 0.0f, 1e-4f) << c.what;
        }
    }
}

TEST(NodeTest, ALastSiblingMovesToTheEndAmongChildrenAndAmongRoots) {
    test::SceneFixture f;
    Node* parent = f.Spawn("Parent");
    Node* a = f.Spawn("A", parent);
    Node* b = f.Spawn("B", parent);
    Node* c = f.Spawn("C", parent);
    a->SetLocalPosition({2, 0, 0});
    const uint64_t changes = f.scene().hierarchyChanges();
    a->SetAsLastSibling();
    EXPECT_EQ(parent->children(), (std::vector<Node*>{b, c, a}));
    EXPECT_EQ(a->parent(), parent);
    EXPECT_GT(f.scene().hierarchyChanges(), changes);  // the widgets' draw order follows it
    EXPECT_NEAR(a->position().x, 2.0f, 1e-6f);
    c->SetAsLastSibling();
    EXPECT_EQ(parent->children(), (std::vector<Node*>{b, a, c}));
    Node* other = f.Spawn("Other");
    parent->SetAsLastSibling();
    EXPECT_EQ(f.scene().roots().back(), parent);
    EXPECT_NE(f.scene().roots().back(), other);
}

TEST(NodeTest, LookAtPointsForwardAndIgnoresAZeroDirection) {
    test::SceneFixture f;
    Node* n = f.Spawn("N");
    n->LookAt({5, 0, 0});
    EXPECT_NEAR(n->forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(n->right().z, -1.0f, 1e-5f);  // left-handed: facing +x, right is -z
    const Quat before = n->rotation();
    n->LookAt(n->position());
    EXPECT_EQ(n->rotation(), before);
}

TEST(MathTest, EulerDegreesRoundTrip) {
    // Known turns: yaw turns forward (+z) towards +x, pitch turns it down, roll turns +x up,
    // and a combined rotation pitches first, then yaws.
    struct Turn {
        Vec3 euler, from, to;
    };
    for (const Turn& t :
         {Turn{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, Turn{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
          Turn{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
          Turn{{30, 90, 0}, {0, 0, 1}, {0.8660254f, -0.5f, 0}},
          Turn{{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}}}) {
        const Vec3 got = EulerDegrees(t.euler) * t.from;
        EXPECT_NEAR(glm::length(got - t.to), 0.0f, 1e-5f)
            << t.euler.x << "," << t.euler.y << "," << t.euler.z;
    }
    // Away from a straight-up or straight-down pitch the angles come back as they went in.
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 45, 10), Vec3(-20, 170, -5), Vec3(0, -90, 0),
                   Vec3(60, -135, 45)}) {
        const Vec3 back = ToEulerDegrees(EulerDegrees(e));
        EXPECT_NEAR(glm::length(back - e), 0.0f, 1e-3f) << e.x << "," << e.y << "," << e.z;
    }
    // And read back from rotations built another way.
    const Quat yaw40 = glm::angleAxis(glm::radians(40.0f), Vec3(0, 1, 0));
    const Quat pitch30 = glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0));
    EXPECT_NEAR(glm::length(ToEulerDegrees(yaw40) - Vec3(0, 40, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(ToEulerDegrees(yaw40 * pitch30) - Vec3(30, 40, 0)), 0.0f, 1e-3f);
    // Straight down keeps the pitch and folds the yaw into one angle.
    const Quat down = EulerDegrees(Vec3(90, 25, 0));
    EXPECT_NEAR(std::abs(glm::dot(EulerDegrees(ToEulerDegrees(down)), down)), 1.0f, 1e-5f);
    EXPECT_NEAR(ToEulerDegrees(down).x, 90.0f, 1e-2f);
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST(ComponentLookUp, FinalTypesBasesAndInterfacesAreFoundAlike) {
    // Final types are matched by their type info, the rest by a cast: both must agree.
    test::SceneFixture f;
    Node* n = f.Spawn("Thing");
    auto* probe = n->AddComponent<ProbeComponent>();     // not final
    auto* collider = n->AddComponent<SphereCollider>();  // final, derives from Collider
    EXPECT_EQ(n->GetComponent<SphereCollider>(), collider);
    EXPECT_EQ(n->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(n->GetComponent<Collider>(), collider);
    EXPECT_EQ(n->GetComponent<ProbeComponent>(), probe);
    EXPECT_EQ(n->GetComponent<Component>(), probe);
    std::vector<SphereCollider*> spheres;
    n->AddComponent<SphereCollider>();
    n->GetComponents(spheres);
    EXPECT_EQ(spheres.size(), 2u);
    collider->Destroy();
    EXPECT_NE(n->GetComponent<SphereCollider>(), collider);
}

}  // namespace
}  // namespace gf
