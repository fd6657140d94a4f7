/*
 * Checks how text with colour tags is split into runs of one colour, and how the tags are
 * stripped. Each table row pairs an input with the full list of runs, so a wrong split, colour or
 * order fails the row.
 */
#include "platform/widgets/rich_text.h"

#include <gtest/gtest.h>

namespace gf {
namespace {

const Color kWhite(1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);

struct Case {
    const char* text;
    std::vector<TextRun> runs;
};

class RichText : public ::testing::TestWithParam<Case> {};

TEST_P(RichText, SplitsIntoColouredRuns) {
    std::vector<TextRun> runs;
    // The colour passed in applies to text outside the tags and comes back once the outermost tag
    // closes.
    ParseRichText(GetParam().text, kWhite, runs);
    EXPECT_EQ(runs, GetParam().runs) << GetParam().text;
}

// A closing tag returns to the enclosing colour, so "c" is red again after the green "b". Six
// digits mean full alpha; eight add it, 80 being 128 of 255. A tag pair around nothing yields no
// run.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(Case{"plain", {{"plain", kWhite}}}, Case{"", {}},
                      Case{"Deal <color=#FF0000>+20%</color> damage",
                           {{"Deal ", kWhite}, {"+20%", kRed}, {" damage", kWhite}}},
                      Case{"<color=#ff0000>a<color=#00FF00>b</color>c</color>d",
                           {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kWhite}}},
                      Case{"<color=\"#00FF00\">quoted</color>", {{"quoted", kGreen}}},
                      Case{"<color=#FF000080>half</color>",
                           {{"half", Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)}}},
                      // Malformed tags stay as text; a stray closing tag too.
                      Case{"a < b", {{"a < b", kWhite}}},
                      Case{"<color=red>x</color>", {{"<color=red>x</color>", kWhite}}},
                      Case{"<color=#GG0000>x", {{"<color=#GG0000>x", kWhite}}},
                      Case{"x</color>", {{"x</color>", kWhite}}},
                      Case{"<color=#FF0000>unclosed", {{"unclosed", kRed}}},
                      Case{"<color=#FF0000></color>empty", {{"empty", kWhite}}}));

TEST(RichTextStrip, LeavesTheTextWithoutItsTags) {
    EXPECT_EQ(StripRichText("Deal <color=#FF0000>+20%</color> damage"), "Deal +20% damage");
}

}  // namespace
}  // namespace gf
