/*
 * Checks three properties of the seeded random source: equal seeds replay equal sequences, ranged
 * draws keep to their bounds, and generated identifiers are distinct and carry the version 4 mark.
 * Fixed seeds make a failing run repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/random/random.h"

namespace gf {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const float x = a.Value();
        EXPECT_EQ(x, b.Value());
        if (i == 0) {
            EXPECT_NE(x, c.Value());
        }
    }
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int n = r.Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);  // the upper bound of an integer range is excluded
        seen.insert(n);
        const float f = r.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
    }
    // Set equality also demands that each value turned up at least once in the 2000 draws.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(7, 7), 7);
    EXPECT_EQ(r.Range(7, 3), 7);
}

TEST(RandomTest, IdentifiersAreFreshAndVersionFour) {
    Random r(9);
    std::set<Uuid128> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(r.NewUuid());
    EXPECT_EQ(ids.size(), 1000u);
    const std::string text = r.NewUuid().ToString();
    ASSERT_EQ(text.size(), 36u);
    // In the 8-4-4-4-12 text form, index 14 opens the third group, whose first digit is the
    // version.
    EXPECT_EQ(text[14], '4');
}

}  // namespace
}  // namespace gf
