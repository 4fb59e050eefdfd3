/*
 * Checks how tagged strings become styled runs and which angle brackets survive as literal text.
 * The first three tests compare the runs from ParseRichText, whose second argument colours the
 * text outside a colour tag, while the last compares only the characters StripTags keeps.
 */
#include "platform/sdl/RichText.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
    const auto runs = ParseRichText("Deals <color=#ff0000>120</color> damage", White);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"Deals ", White, false}));
    EXPECT_EQ(runs[1], (TextRun{"120", Red, false}));
    EXPECT_EQ(runs[2], (TextRun{" damage", White, false}));
}

TEST(RichText, NestedTagsRestoreTheOuterColour) {
    const auto runs = ParseRichText("<color=#ff0000>a<color=#00ff0080>b</color>c</color>d", White);
    ASSERT_EQ(runs.size(), 4u);
    // Eight digits carry the alpha last: 0x80 is 128, so it comes out as 128/255.
    EXPECT_EQ(runs[1].color, (Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(runs[2], (TextRun{"c", Red, false}));
    EXPECT_EQ(runs[3], (TextRun{"d", White, false}));
}

TEST(RichText, BoldAndIgnoredTagsAreConsumed) {
    const auto runs = ParseRichText("<b>Lv</b> <i>5</i><size=30>!</size>", White);
    // Ignored tags leave no seam: the space, the 5 and the ! share one style, so they join into a
    // single run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TextRun{"Lv", White, true}));
    EXPECT_EQ(runs[1], (TextRun{" 5!", White, false}));
}

TEST(RichText, WhatIsNotATagStaysText) {
    const std::vector<std::string> kept{"a < b", "<color=#zzzzzz>x", "<color=#ff00>x", "<unknown>x", "1 <2> 3", "<"};
    for (const std::string& text : kept) {
        EXPECT_EQ(StripTags(text), text) << text;
    }
    EXPECT_EQ(StripTags("x</color>y"), "xy") << "a stray closing tag changes nothing";
    EXPECT_EQ(StripTags("<color=red>hot</color>"), "hot");
}

}  // namespace
}  // namespace engine::sdl
