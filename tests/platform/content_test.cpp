/*
 * Loads scenes, templates and data assets from a fixture content folder and checks what the engine
 * builds from them, or the error it reports instead. Each test runs on a SceneFixture of its own,
 * pointed at that folder by FixtureSettings. ProbeComponent's fields show which values and node
 * references came through, and ThingData is the asset type the data tests load. ProbeComponent's
 * journal is static, so the test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/resources/asset.h"
#include "platform/scene/scene.h"
#include "probe_component.h"
#include "scene_fixture.h"

namespace gf {

class ThingData final : public Asset {
    GF_TYPE(ThingData)

public:
    // These strings are the keys used in the data files and in error paths such as /power, so a
    // rename here must be matched in the fixtures.
    static void Describe(TypeBuilder<ThingData>& t) {
        t.Field("power", &ThingData::power).Field("name", &ThingData::name);
    }
    int power = 0;
    std::string name;
};
GF_REGISTER(ThingData)

namespace {

// Returned by value, so a test can change further settings on its copy before building a fixture
// from it.
EngineSettings FixtureSettings() {
    EngineSettings s = test::SceneFixture::Defaults();
    s.contentDir = std::string(GF_TEST_FIXTURES) + "/content";
    return s;
}

class ContentTest : public ::testing::Test {
protected:
    // gtest constructs the test class anew for each test, so no test sees a scene or asset that
    // another one loaded.
    test::SceneFixture f{FixtureSettings()};
};

TEST_F(ContentTest, TemplatesOverridesAndReferencesComeOutAsAuthored) {
    ASSERT_TRUE(f.engine().LoadSceneNow("good"));
    Node* a = f.scene().FindPath("Level/Robot A");
    Node* b = f.scene().FindPath("Level/Robot B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->layer, 12);
    EXPECT_EQ(a->position(), Vec3(5, 0, 0));
    auto* pa = a->GetComponent<ProbeComponent>();
    auto* pb = b->GetComponent<ProbeComponent>();
    // The robots differ in speed, and below in Light, which shows that a value set for one does
    // not leak into the other.
    EXPECT_EQ(pa->speed, 3);
    EXPECT_EQ(pb->speed, 9);
    EXPECT_EQ(pb->offset, Vec3(1, 1, 1));
    // A reference inside a template names that instance's own node.
    EXPECT_EQ(pa->target.get(), a->FindRelative("Arm/Hand"));
    EXPECT_EQ(pb->target.get(), b->FindRelative("Arm/Hand"));
    EXPECT_FALSE(a->FindRelative("Light")->activeSelf());
    EXPECT_TRUE(b->FindRelative("Light")->activeSelf());
    EXPECT_EQ(b->FindRelative("Arm/Hand")->localScale(), Vec3(2));
    auto* base = f.scene().FindPath("Base")->GetComponent<ProbeComponent>();
    // Base comes before Level in the authored order, so this reference points forward and can only
    // be bound once the later node exists.
    EXPECT_EQ(base->partner.get(), pa);
    EXPECT_EQ(f.engine().activeSceneIndex(), 0);
}

// Uses plain TEST because ContentTest builds its fixture from unchanged settings, and the flag has
// to be set before the engine is made.
TEST(ContentReversedRoots, TopLevelNodesBuildLastToFirstAndReferencesResolveAsAuthored) {
    EngineSettings settings = FixtureSettings();
    settings.reverseSceneRoots = true;
    test::SceneFixture f(settings);
    ASSERT_TRUE(f.engine().LoadSceneNow("good"));
    std::vector<std::string> roots;
    for (Node* n : f.scene().roots()) roots.push_back(n->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Level", "Base"}));
    // Children keep their order; only the top level turns round.
    Node* level = f.scene().FindPath("Level");
    EXPECT_EQ(level->child(0)->name(), "Robot A");
    auto* base = f.scene().FindPath("Base")->GetComponent<ProbeComponent>();
    // With the roots reversed, Level is built before Base, so the same reference now points back
    // to a node that already exists.
    EXPECT_EQ(base->partner.get(),
              f.scene().FindPath("Level/Robot A")->GetComponent<ProbeComponent>());
}

TEST_F(ContentTest, ABadFileIsRefusedWholeWithOneLineNamingFileAndPath) {
    struct Case {
        const char* scene;
        const char* error;
    };
    // Each line reads file, path inside the file, then reason. Indices count from zero:
    // /nodes/1/components/0 is the second node's first component.
    const Case cases[] = {
        {"bad/unknown_component",
         "scenes/bad/unknown_component.json: /nodes/1/components/0/type: unknown component "
         "\"NoSuchThing\""},
        {"bad/unknown_field",
         "scenes/bad/unknown_field.json: /nodes/0/components/0/sped: unknown field of "
         "ProbeComponent"},
        {"bad/wrong_type",
         "scenes/bad/wrong_type.json: /nodes/0/components/0/speed: expected an integer, got "
         "string"},
        {"bad/dangling",
         "scenes/bad/dangling.json: /nodes/0/components/0/target: no node \"Nowhere/Else\""},
        {"bad/override_missing",
         "scenes/bad/override_missing.json: /nodes/0/overrides/0/node: the template has no node "
         "\"Leg\""},
        {"bad/bad_layer", "scenes/bad/bad_layer.json: /nodes/0/layer: no layer named \"Water\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The error count keeps growing over the cases, so each one takes its own starting point.
        const size_t before = log::ErrorCount();
        EXPECT_FALSE(f.engine().LoadSceneNow(c.scene));
        // In unknown_component the fault sits in the second node, yet the first must not remain in
        // the scene either.
        EXPECT_EQ(f.scene().nodeCount(), 0u);
        // Asserted, not expected: back() on an empty list would be undefined.
        ASSERT_EQ(log::ErrorCount(), before + 1);
        EXPECT_EQ(log::RecentErrors().back(), c.error);
    }
    const size_t before = log::ErrorCount();
    EXPECT_FALSE(f.engine().LoadSceneNow("bad/not_json"));
    EXPECT_EQ(log::ErrorCount(), before + 1);
    // Matched as a substring, unlike the table's cases, so the line may hold more than this text.
    EXPECT_NE(log::RecentErrors().back().find("scenes/bad/not_json.json: /nodes/0: not valid JSON"),
              std::string::npos);
}

TEST_F(ContentTest, DataAssetsLoadOnceByPathAndByFolder) {
    Resources& r = f.engine().resources();
    ThingData* a = r.Load<ThingData>("Things/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->power, 3);
    // Comparing pointers proves that the second load returns the same object, not an equal copy.
    EXPECT_EQ(r.Load<ThingData>("Things/a"), a);
    std::vector<ThingData*> all = r.LoadAll<ThingData>("Things");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name, "second");
    std::string error;
    EXPECT_EQ(r.LoadAsset("broken", error), nullptr);
    EXPECT_EQ(error, "data/broken.json: /power: expected an integer, got string");
    EXPECT_EQ(r.LoadAsset("../content/data/Things/a", error), nullptr);
}

TEST_F(ContentTest, TemplatesCloneIntoTheSceneAlive) {
    std::string error;
    const Template* t = f.engine().resources().LoadTemplate("robot", error);
    ASSERT_NE(t, nullptr) << error;
    // Cleared after the template is loaded, so that only entries made by the cloning below are
    // compared.
    ProbeComponent::Journal().clear();
    std::vector<std::string> errors;
    Node* parent = f.Spawn("Parent");
    Node* one = f.engine().content().Instantiate(f.scene(), *t, parent, errors);
    Node* two = f.engine().content().Instantiate(f.scene(), *t, nullptr, errors);
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(one->parent(), parent);
    EXPECT_NE(one, two);
    // No frame runs in between, so both entries must be written inside Instantiate, and the first
    // clone's come before the second's.
    EXPECT_EQ(
        ProbeComponent::Journal(),
        (std::vector<std::string>{"body:created", "body:enabled", "body:created", "body:enabled"}));
    EXPECT_EQ(two->GetComponent<ProbeComponent>()->target.get(), two->FindRelative("Arm/Hand"));
}

}  // namespace
}  // namespace gf
