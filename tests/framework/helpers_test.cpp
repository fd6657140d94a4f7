/*
 * Checks a child search by name, a random selection from a list, layer masks and a spawner that
 * keeps one clone alive. The selection test and the first mask test work on plain values without
 * an engine. The others build a SceneFixture and spawn nodes or read its engine's tables, and the
 * spawner test also steps frames, because the component acts as they pass. Tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/layers_mask_handler.h"
#include "framework/linq_helpers.h"
#include "framework/temp_spawner.h"
#include "framework/transform_deep_child_extension.h"
#include "platform/layers/layer_table.h"
#include "platform/scene/scene.h"
#include "scene_fixture.h"

namespace gf {
namespace {

TEST(FindDeepChildTest, BreadthFirstFromTheStartNode) {
    test::SceneFixture f;
    // Root ─ A ─ Hand (deep)      the shallow "Hand" under B wins over the deeper one under A,
    //      └ B ─ Hand (shallow)   and of two equally deep nodes the earlier child wins.
    //      └ C (inactive) ─ X
    Node* root = f.Spawn("Root");
    Node* a = f.Spawn("A", root);
    Node* b = f.Spawn("B", root);
    Node* c = f.Spawn("C", root);
    // Wrist puts this Hand three levels below Root against two for B's, so a depth-first search
    // would reach it first and fail the check.
    Node* deepHand = f.Spawn("Hand", f.Spawn("Wrist", a));
    Node* shallowHand = f.Spawn("Hand", b);
    Node* twin = f.Spawn("Twin", a);
    f.Spawn("Twin", b);
    Node* x = f.Spawn("X", c);
    c->SetActive(false);
    EXPECT_EQ(FindDeepChild(root, "Root"), root);
    EXPECT_EQ(FindDeepChild(root, "Hand"), shallowHand);
    // Starting at A limits the search to A's subtree, so B's shallower Hand is out of reach.
    EXPECT_EQ(FindDeepChild(a, "Hand"), deepHand);
    EXPECT_EQ(FindDeepChild(root, "Twin"), twin);
    EXPECT_EQ(FindDeepChild(root, "X"), x);
    EXPECT_EQ(FindDeepChild(root, "Nobody"), nullptr);
    EXPECT_EQ(FindDeepChild(nullptr, "Root"), nullptr);
}

TEST(GetRandomElementsTest, ASelectionWithoutRepetition) {
    Random random(5);
    const std::vector<int> list{1, 2, 3, 4, 5, 6};
    const auto three = LinqHelpers::GetRandomElements(list, 3, random);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
    // Asking for 10 of 6 gives all 6, with no repeats. The result is sorted first because its
    // order is random.
    auto all = LinqHelpers::GetRandomElements(list, 10, random);
    EXPECT_EQ(all.size(), list.size());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, list);
    EXPECT_TRUE(LinqHelpers::GetRandomElements(list, 0, random).empty());
    // Every element comes first about as often as the others.
    std::vector<int> firsts(7, 0);
    // 6000 single draws over six values give about 1000 each. The standard deviation is near 29,
    // so a margin of 150 is over five of them. Values index the counters directly, leaving slot 0
    // unused.
    for (int i = 0; i < 6000; ++i) ++firsts[LinqHelpers::GetRandomElements(list, 1, random)[0]];
    for (int v = 1; v <= 6; ++v) EXPECT_NEAR(firsts[v], 1000, 150) << v;
}

TEST(LayersMaskHandlerTest, MasksFromTheLayerTableAndAMissingLayerAddsNoBit) {
    LayerTable layers;
    layers.Set(9, "Env/Interactable");
    layers.Set(12, "Enemy");
    layers.Set(14, "Player");
    layers.Set(16, "Player/Shield");
    LayersMaskHandler handler;
    handler.Fill(layers);
    EXPECT_EQ(handler.NonWalkableMask, 1u << 9);  // "Env/Blocker" is missing
    EXPECT_EQ(handler.EnemyLayer, 1u << 12);
    EXPECT_EQ(handler.EnemyHitLayer, (1u << 14) | (1u << 16));
    // These two hold layer numbers, not masks, so a missing layer reads -1 here, while a missing
    // mask reads 0.
    EXPECT_EQ(handler.Interactable, 9);
    EXPECT_EQ(handler.Projectile, -1);
    EXPECT_EQ(handler.groundLayer, 0u);
}

TEST(LayersMaskHandlerTest, TheGamesLayerTableDefinesEveryName) {
    test::SceneFixture f;
    for (const char* name : LayersMaskHandler::kLayerNames)
        EXPECT_GE(f.engine().layers().NameToLayer(name), 0) << name;
    LayersMaskHandler* handler = LayersMaskHandler::Instance();
    EXPECT_EQ(handler->groundLayer, 1u << f.engine().layers().NameToLayer("Ground"));
}

TEST(TempSpawnerTest, KeepsOneCloneAliveAndDoesNothingWithoutTemplates) {
    EngineSettings settings = test::SceneFixture::Defaults();
    settings.contentDir = std::string(GF_TEST_FIXTURES) + "/content";
    test::SceneFixture f(settings);
    TempSpawner* empty = f.Spawn("Empty")->AddComponent<TempSpawner>();
    f.Frames(2);
    EXPECT_FALSE(empty->last);
    std::string error;
    const Template* t = f.engine().resources().LoadTemplate("robot", error);
    ASSERT_NE(t, nullptr) << error;
    Node* spot = f.Spawn("Spot");
    spot->SetPosition({3, 0, 4});
    auto* spawner = spot->AddComponent<TempSpawner>();
    spawner->templates = {t};
    f.Frames(1);
    Node* first = spawner->last.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position(), Vec3(3, 0, 4));
    f.Frames(2);
    EXPECT_EQ(spawner->last.get(), first);
    // Deactivating the clone is enough to have it replaced on the next frame. From here on `first`
    // is only compared as an address, since its node may be gone.
    first->SetActive(false);
    f.Frames(1);
    EXPECT_NE(spawner->last.get(), first);
    EXPECT_TRUE(spawner->last->activeInHierarchy());
}

}  // namespace
}  // namespace gf
