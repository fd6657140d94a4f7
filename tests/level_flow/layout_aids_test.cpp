// The level builder's layout aids set their children out whenever they are enabled.
#include <gtest/gtest.h>

#include <vector>

#include "level_flow/editor_enemy_placer.h"
#include "level_flow/editor_place_children.h"
#include "scene_fixture.h"

namespace gf {
namespace {

// Checks that two layout components place their node's children as soon as they are enabled, with
// no frame run. The grid fills one column along z before it steps along x: with 2 × 3 cells and a
// spacing of 2, child 3 is column 1, row 0, at (2, 0, 0). Children beyond the last cell keep their
// position.
TEST(LayoutAids, TheGridPlacerSetsChildrenOutInColumnsOfRowsAndLeavesTheRestAlone) {
    struct Case {
        int x, y, children;
        std::vector<Vec3> expected;  // per child
    };
    const Vec3 untouched(-7.0f, 1.0f, -7.0f);
    const Case cases[] = {
        {2, 3, 6, {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {2, 0, 0}, {2, 0, 2}, {2, 0, 4}}},
        {2, 2, 3, {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}},             // fewer children than cells
        {1, 2, 4, {{0, 0, 0}, {0, 0, 2}, untouched, untouched}},  // more children than cells
        {0, 3, 2, {untouched, untouched}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << ", " << c.children);
        test::SceneFixture f;
        Node* n = f.Spawn("Placer");
        // Switched off while the counts and spacing are set, because enabling does the placing.
        n->SetActive(false);
        // The parent's offset must not show up in the children's local positions.
        n->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        for (int i = 0; i < c.children; ++i) f.Spawn("Enemy", n)->SetLocalPosition(untouched);
        auto* placer = n->AddComponent<EditorEnemyPlacer>();
        placer->spacing = 2.0f;
        placer->xCount = c.x;
        placer->yCount = c.y;
        n->SetActive(true);
        for (int i = 0; i < c.children; ++i)
            EXPECT_EQ(n->child(static_cast<size_t>(i))->localPosition(), c.expected[size_t(i)])
                << "child " << i;
    }
}

TEST(LayoutAids, ThePlacerLinesChildrenUpFiveApartEachTimeItIsEnabled) {
    test::SceneFixture f;
    Node* n = f.Spawn("Row");
    for (int i = 0; i < 3; ++i) f.Spawn("Child", n);
    // The node is already active, so the children have to exist before this call places them.
    n->AddComponent<EditorPlaceChildren>();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(n->child(i)->localPosition(), Vec3(5.0f * float(i), 0.0f, 0.0f));
    // Moves one child out of line so that the second enabling has something to put back.
    n->child(1)->SetLocalPosition(Vec3(1.0f));
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(n->child(1)->localPosition(), Vec3(5.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace gf
