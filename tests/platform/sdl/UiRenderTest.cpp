/*
 * Checks the 2D layer pixel by pixel: quads, clipping, partial fills, sprites, screenshots,
 * resizing and fading screens, plus the arithmetic that aligns a text block. The rendering tests
 * put UiDraw entries into a frame with UiOnly, present it and probe the captured or saved image,
 * often just inside and just outside an expected edge. Rects are given as x, y, width and height
 * in pixels from the top left. UiResize and UiFading run on both renderers, the other window tests
 * on the software one.
 */
#include "TestWindow.h"

#include "platform/sdl/UiPainter.h"

#include <SDL_image.h>

#include <filesystem>

namespace engine::sdl::test {
namespace {

bool IsRed(const Rgb& p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool IsClear(const Rgb& p) {
    return p.r < 10 && p.g < 10 && p.b < 10;
}

TEST(UiRender, QuadCoversExactlyItsRect) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr);
    window->Present(UiOnly({QuadDraw({20.0f, 30.0f, 50.0f, 40.0f}, Red)}));
    const FrameImage image = window->CaptureFrame();
    // The rect covers columns 20 to 69 (20 + 50 - 1) and rows 30 to 69 (30 + 40 - 1), so its
    // corner pixels must be red and the neighbours probed below must be clear.
    for (auto [x, y] : {std::pair{20, 30}, {69, 30}, {20, 69}, {69, 69}, {45, 50}}) {
        EXPECT_TRUE(IsRed(PixelAt(image, x, y))) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{19, 30}, {70, 30}, {20, 29}, {20, 70}}) {
        EXPECT_TRUE(IsClear(PixelAt(image, x, y))) << x << "," << y;
    }
}

TEST(UiRender, LaterDrawsPaintOverEarlierOnes) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr);
    window->Present(UiOnly({QuadDraw({0.0f, 0.0f, 100.0f, 100.0f}, Blue), QuadDraw({0.0f, 0.0f, 50.0f, 50.0f}, Red)}));
    const FrameImage image = window->CaptureFrame();
    EXPECT_TRUE(IsRed(PixelAt(image, 25, 25)));
    EXPECT_EQ(PixelAt(image, 75, 75).b, 255);
}

TEST(UiRender, ClipRectCutsTheQuad) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr);
    UiDraw draw = QuadDraw({10.0f, 10.0f, 100.0f, 100.0f}, Red);
    // The clip ends at 10 + 50 = 60, so column 59 is the last one painted although the quad itself
    // runs to 109.
    draw.clip = {10.0f, 10.0f, 50.0f, 100.0f};
    window->Present(UiOnly({draw}));
    const FrameImage image = window->CaptureFrame();
    EXPECT_TRUE(IsRed(PixelAt(image, 59, 50)));
    EXPECT_TRUE(IsClear(PixelAt(image, 60, 50)));
    EXPECT_TRUE(IsClear(PixelAt(image, 100, 50)));
}

struct FillCase {
    FillMethod fill;
    float amount;
    std::vector<std::pair<int, int>> filled;
    std::vector<std::pair<int, int>> empty;
};

TEST(UiRender, FillAmountsShowOnlyTheFilledPart) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr);
    // Rect 100 x 100 at (10, 10).
    const std::vector<FillCase> cases{
        {FillMethod::Horizontal, 0.5f, {{12, 50}, {58, 50}}, {{62, 50}, {105, 50}}},
        {FillMethod::Vertical, 0.5f, {{50, 62}, {50, 105}}, {{50, 12}, {50, 58}}},
        {FillMethod::Radial, 0.25f, {{80, 30}, {62, 58}}, {{40, 30}, {80, 80}, {40, 80}}},
        {FillMethod::Radial, 0.75f, {{80, 30}, {80, 80}, {40, 80}}, {{40, 30}}},
        {FillMethod::Horizontal, 0.0f, {}, {{12, 50}, {105, 50}}},
    };
    // The rect's centre is (60, 60). Horizontal fills from the left and vertical from the bottom,
    // so 0.5 paints up to 60. Radial sweeps clockwise from the top: 0.25 paints the upper right
    // quarter, and 0.75 leaves only the upper left one clear. An amount of 0 paints nothing.
    for (const FillCase& c : cases) {
        UiDraw draw = QuadDraw({10.0f, 10.0f, 100.0f, 100.0f}, Red);
        draw.quad.fill = c.fill;
        draw.quad.fillAmount = c.amount;
        window->Present(UiOnly({draw}));
        const FrameImage image = window->CaptureFrame();
        for (auto [x, y] : c.filled) {
            EXPECT_TRUE(IsRed(PixelAt(image, x, y)))
                << static_cast<int>(c.fill) << " " << c.amount << " at " << x << "," << y;
        }
        for (auto [x, y] : c.empty) {
            EXPECT_TRUE(IsClear(PixelAt(image, x, y)))
                << static_cast<int>(c.fill) << " " << c.amount << " at " << x << "," << y;
        }
    }
}

TEST(UiRender, SpriteIsARoundedTileWithItsSymbolTinted) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr);
    UiDraw draw = QuadDraw({20.0f, 20.0f, 100.0f, 100.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f});
    draw.quad.hasSprite = true;
    draw.quad.sprite.symbol = "X";
    draw.quad.sprite.background = Blue;
    draw.quad.sprite.foreground = Color{1.0f, 1.0f, 0.0f, 1.0f};
    window->Present(UiOnly({draw}));
    FrameImage image = window->CaptureFrame();
    EXPECT_TRUE(IsClear(PixelAt(image, 21, 21))) << "corner is rounded off";
    EXPECT_GT(PixelAt(image, 70, 25).b, 200) << "tile background";
    int symbolPixels = 0;
    for (int y = 20; y < 120; ++y) {
        for (int x = 20; x < 120; ++x) {
            const Rgb p = PixelAt(image, x, y);
            // Yellow ink on a blue tile: red and green are high only where the symbol is, so this
            // counts its pixels.
            symbolPixels += (p.r > 200 && p.g > 200 && p.b < 60) ? 1 : 0;
        }
    }
    EXPECT_GT(symbolPixels, 100);

    // The tint multiplies the whole picture.
    draw.quad.tint = Color{0.0f, 1.0f, 1.0f, 1.0f};
    window->Present(UiOnly({draw}));
    image = window->CaptureFrame();
    // The probe is the tile's centre, where the strokes of the X cross; the yellow ink loses its
    // red because the tint's red factor is 0.
    EXPECT_LT(PixelAt(image, 70, 70).r, 10);
}

TEST(UiRender, ScreenshotIsAPngOfTheLastFrame) {
    auto window = OpenTestWindow(120, 80);
    ASSERT_NE(window, nullptr);
    window->Present(UiOnly({QuadDraw({0.0f, 0.0f, 60.0f, 80.0f}, Red)}));
    const auto path = std::filesystem::temp_directory_path() / "starsquad-sdl-screenshot.png";
    ASSERT_TRUE(window->SaveScreenshot(path));
    SurfaceHandle loaded(IMG_Load(path.c_str()));
    ASSERT_NE(loaded, nullptr);
    // A PNG may load in another pixel layout, so it is converted before whole 32-bit values are
    // compared.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_EQ(rgba->w, 120);
    EXPECT_EQ(rgba->h, 80);
    const auto* pixels = static_cast<const std::uint32_t*>(rgba->pixels);
    // The pitch counts bytes, so pitch / 4 is the pixels per row. This reads row 10, column 10, in
    // the red left half; the next check reads column 100, on the black background.
    EXPECT_EQ(pixels[10 * (rgba->pitch / 4) + 10], 0xffff0000u);
    EXPECT_EQ(pixels[10 * (rgba->pitch / 4) + 100], 0xff000000u);
    std::filesystem::remove(path);
}

class UiResize : public BothRenderers {};
INSTANTIATE_TEST_SUITE_P(BothRenderers, UiResize, testing::Values(RendererChoice::Software, RendererChoice::Gl),
                         RendererLabel);

TEST_P(UiResize, ResizedWindowDrawsAtItsNewSize) {
    SDL_SetWindowSize(window->Window(), 320, 240);
    EXPECT_EQ(window->Poll().screenSize, glm::ivec2(320, 240));
    // This quad lies wholly outside the original 200 x 150 area, so it shows only if the drawing
    // surface grew too.
    window->Present(UiOnly({QuadDraw({300.0f, 220.0f, 20.0f, 20.0f}, Red)}));
    const FrameImage image = window->CaptureFrame();
    ASSERT_EQ(image.width, 320);
    EXPECT_TRUE(IsRed(PixelAt(image, 310, 230)));
}

class UiFading : public BothRenderers {};
INSTANTIATE_TEST_SUITE_P(BothRenderers, UiFading, testing::Values(RendererChoice::Software, RendererChoice::Gl),
                         RendererLabel);

// A closed screen's fading picture is painted half clear where it stood:
// over what was beneath it, under what was drawn over it.
TEST_P(UiFading, AFadingScreenIsPaintedInItsPlaceWithItsAlpha) {
    RenderList list =
        UiOnly({QuadDraw({0.0f, 0.0f, 200.0f, 150.0f}, Blue), QuadDraw({150.0f, 0.0f, 50.0f, 150.0f}, Green)});
    // A before of 1 places the picture after the first UI draw and ahead of the second. Half-clear
    // red over blue gives 255 * 0.5 = 127.5 in both channels, while the opaque green strip covers
    // it.
    list.fadingOut.push_back(
        {.before = 1, .draws = {QuadDraw({0.0f, 0.0f, 200.0f, 150.0f}, Color{1.0f, 0.0f, 0.0f, 0.5f})}});
    window->Present(list);
    const FrameImage image = window->CaptureFrame();
    const Rgb faded = PixelAt(image, 50, 75);
    EXPECT_NEAR(faded.r, 128, 3);
    EXPECT_NEAR(faded.b, 127, 3);
    const Rgb top = PixelAt(image, 175, 75);
    EXPECT_EQ(top.g, 255);
    EXPECT_EQ(top.r, 0);
}

TEST(AlignedPosition, PlacesTheBlockByEachAlignment) {
    const ScreenRect rect{10.0f, 20.0f, 100.0f, 50.0f};
    const glm::ivec2 size{40, 10};
    // The free space is 100 - 40 = 60 across and 50 - 10 = 40 down. Left, centre and right add 0,
    // 30 and 60 to x = 10; upper, middle and lower add 0, 20 and 40 to y = 20.
    const std::vector<std::pair<TextAlign, glm::ivec2>> cases{
        {TextAlign::UpperLeft, {10, 20}},  {TextAlign::UpperCenter, {40, 20}},  {TextAlign::UpperRight, {70, 20}},
        {TextAlign::MiddleLeft, {10, 40}}, {TextAlign::MiddleCenter, {40, 40}}, {TextAlign::MiddleRight, {70, 40}},
        {TextAlign::LowerLeft, {10, 60}},  {TextAlign::LowerCenter, {40, 60}},  {TextAlign::LowerRight, {70, 60}},
    };
    for (const auto& [align, expected] : cases) {
        EXPECT_EQ(AlignedPosition(rect, size, align), expected) << static_cast<int>(align);
    }
}

}  // namespace
}  // namespace engine::sdl::test
