/*
 * Draws text through a hidden software-rendered window and checks where the ink lands. BoundsOf
 * scans a captured frame for pixels that match a colour predicate and gathers them into a Box,
 * which the tests compare with MeasureText results or with the rect they asked for. The last test
 * instead counts cached text textures across frames.
 */
#include "TestWindow.h"

namespace engine::sdl::test {
namespace {

// Bounds are inclusive, so a width is maxX - minX + 1. With no match the minimums stay at 1 << 30
// and the maximums at -1, so check count before using the edges.
struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
    void Add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        ++count;
    }
};

template <typename Predicate>
Box BoundsOf(const FrameImage& image, Predicate match) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (match(PixelAt(image, x, y))) {
                box.Add(x, y);
            }
        }
    }
    return box;
}

// The limits skip the dimmer blended pixels at glyph edges.
bool IsGreen(const Rgb& p) {
    return p.g > 150 && p.r < 60 && p.b < 60;
}
bool IsWhite(const Rgb& p) {
    return p.r > 150 && p.g > 150 && p.b > 150;
}
bool IsLit(const Rgb& p) {
    return p.r > 40 || p.g > 40 || p.b > 40;
}

TEST(TextRender, TaggedWordIsDrawnInTheTagColour) {
    auto window = OpenTestWindow(300, 60);
    ASSERT_NE(window, nullptr);
    window->Present(UiOnly({TextDraw({0.0f, 0.0f, 300.0f, 60.0f}, "Deal <color=#00ff00>HEAL</color> now")}));
    const FrameImage image = window->CaptureFrame();
    const Box green = BoundsOf(image, IsGreen);
    const Box white = BoundsOf(image, IsWhite);
    ASSERT_GT(green.count, 30);
    ASSERT_GT(white.count, 30);
    // The green word sits between the white ones.
    EXPECT_GT(green.minX, white.minX);
    EXPECT_LT(green.maxX, white.maxX);
    const glm::vec2 before = window->MeasureText("Deal ", 24);
    // The word starts where the text before it ends; four pixels allow for the gap a glyph leaves
    // before its ink.
    EXPECT_NEAR(static_cast<float>(green.minX), before.x, 4.0f);
}

TEST(TextRender, MeasureMatchesTheDrawnTextWithoutTags) {
    auto window = OpenTestWindow(400, 100);
    ASSERT_NE(window, nullptr);
    const std::string tagged = "Hero <color=#ff0000>Vega</color> Lv 12";
    const glm::vec2 measured = window->MeasureText(tagged, 24);
    EXPECT_EQ(measured, window->MeasureText("Hero Vega Lv 12", 24));
    UiDraw draw = TextDraw({0.0f, 0.0f, 400.0f, 100.0f}, tagged);
    // Unwrapped, the text stays on the single line that was measured.
    draw.text.wrap = false;
    window->Present(UiOnly({draw}));
    const Box ink = BoundsOf(window->CaptureFrame(), IsLit);
    ASSERT_GT(ink.count, 0);
    // The text starts at x = 0 and maxX is inclusive, so maxX + 1 is the drawn width.
    EXPECT_LE(ink.maxX + 1, static_cast<int>(measured.x));
    EXPECT_GE(ink.maxX + 1, static_cast<int>(measured.x) - 4);
    EXPECT_LE(ink.maxY + 1, static_cast<int>(measured.y));
    // Two lines measure one line skip more than one line.
    const glm::vec2 two = window->MeasureText("Hero\nVega", 24);
    EXPECT_GT(two.y, measured.y * 1.8f);
}

TEST(TextRender, LongTextWrapsWithinTheRectWidth) {
    auto window = OpenTestWindow(200, 200);
    ASSERT_NE(window, nullptr);
    const std::string text = "Fires a volley of plasma bolts at every enemy in the room";
    window->Present(UiOnly({TextDraw({10.0f, 10.0f, 120.0f, 180.0f}, text, 16)}));
    const Box ink = BoundsOf(window->CaptureFrame(), IsLit);
    EXPECT_GE(ink.minX, 10);
    EXPECT_LT(ink.maxX, 130);
    const glm::vec2 oneLine = window->MeasureText(text, 16);
    // Three lines of ink should not span more than three line heights, so exceeding that points to
    // a fourth.
    EXPECT_GT(ink.maxY - ink.minY, 3 * static_cast<int>(oneLine.y)) << "at least four lines";
}

TEST(TextRender, AlignmentPlacesTheTextInTheRect) {
    auto window = OpenTestWindow(300, 100);
    ASSERT_NE(window, nullptr);
    UiDraw draw = TextDraw({0.0f, 0.0f, 300.0f, 100.0f}, "OK");
    draw.text.align = TextAlign::LowerRight;
    window->Present(UiOnly({draw}));
    const Box ink = BoundsOf(window->CaptureFrame(), IsLit);
    EXPECT_GT(ink.minX, 250);
    EXPECT_GT(ink.minY, 60);
}

TEST(TextRender, TextureIsReusedUntilTheTextChanges) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 5; ++i) {
        window->Present(UiOnly({TextDraw({0.0f, 0.0f, 200.0f, 50.0f}, "Credits: 100")}));
    }
    EXPECT_EQ(window->CachedTextCount(), 1u);
    UiDraw changed = TextDraw({0.0f, 0.0f, 200.0f, 50.0f}, "Credits: 100");
    // Only the colour differs, so a second entry shows that colour is part of what tells cached
    // texts apart.
    changed.text.color = Red;
    window->Present(UiOnly({changed}));
    EXPECT_EQ(window->CachedTextCount(), 2u);
    // Textures nobody draws any more are released after a while.
    for (std::uint64_t i = 0; i <= FrameCache::EvictAfterFrames + 60; ++i) {
        window->Present(UiOnly({changed}));
    }
    EXPECT_EQ(window->CachedTextCount(), 1u);
}

}  // namespace
}  // namespace engine::sdl::test
