// The demo room drawn by the real window: pixels where the layout puts the
// panel, the button and the text, and a click that changes the text.

#include "app/demo/DemoComponents.h"
#include "platform/engine/GameEngine.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// The X11 and GL drivers that a real window loads are dlopen'ed and keep a few
// allocations until exit, out of reach of symbolised suppressions. Leak checks
// stay on for every other test, the SDL front end's own included, and for the
// client binary these tests start (it keeps the drivers loaded to the end).
extern "C" int __lsan_is_turned_off() {  // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
    return 1;
}

namespace {

namespace fs = std::filesystem;
using engine::sdl::FrameImage;

struct Rgb {
    int r, g, b;
};

Rgb ColorAt(const FrameImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>((p >> 16) & 0xffu), static_cast<int>((p >> 8) & 0xffu), static_cast<int>(p & 0xffu)};
}

bool Near(Rgb a, Rgb b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels inside the rect whose colour is near `colour`.
int CountNear(const FrameImage& image, int x0, int y0, int w, int h, Rgb colour, int tolerance = 40) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            count += Near(ColorAt(image, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

constexpr Rgb ButtonBlue{0x2f, 0x6f, 0xdf};
constexpr Rgb TagYellow{0xff, 0xcc, 0x00};
constexpr Rgb TagGreen{0x7d, 0xff, 0x8a};
constexpr Rgb White{0xff, 0xff, 0xff};

// The demo's documented layout at 1280 x 720.
constexpr int LabelX = 60, LabelY = 60, LabelW = 440, LabelH = 80;
constexpr int ButtonX = 60, ButtonY = 160, ButtonW = 200, ButtonH = 60;

fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("starsquad_window_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

fs::path ContentRoot() {
    const char* source = std::getenv("STARSQUAD_SOURCE_DIR");
    return fs::path(source != nullptr ? source : STARSQUAD_SOURCE_DIR) / "Prefabs";
}

void ExpectDemoLayout(const FrameImage& image) {
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // The button face away from its centred label, and its label in white.
    EXPECT_TRUE(Near(ColorAt(image, ButtonX + 8, ButtonY + 8), ButtonBlue));
    EXPECT_TRUE(Near(ColorAt(image, ButtonX + ButtonW - 8, ButtonY + ButtonH - 8), ButtonBlue));
    EXPECT_GT(CountNear(image, ButtonX + 40, ButtonY + 10, ButtonW - 80, ButtonH - 20, White), 30);
    // Just outside the button there is no button colour.
    EXPECT_FALSE(Near(ColorAt(image, ButtonX + ButtonW + 6, ButtonY + ButtonH / 2), ButtonBlue));
    // The label: white words with the tagged word in its colour, inside the label rect.
    EXPECT_GT(CountNear(image, LabelX, LabelY, LabelW, LabelH, White), 50);
    EXPECT_GT(CountNear(image, LabelX, LabelY, LabelW, LabelH, TagYellow), 30);
    // Nothing of the label spills below its rect into the gap above the button.
    EXPECT_EQ(CountNear(image, LabelX, LabelY + LabelH + 2, LabelW, 10, TagYellow), 0);
}

TEST(WindowTest, ScreenshotOfTheDemoShowsTheButtonAndTheTextWhereTheLayoutPutsThem) {
    const fs::path dir = TempDir("shot");
    const fs::path shot = dir / "demo.png";
    const std::string command = std::string(STARSQUAD_CLIENT_BINARY) + " --screenshot " + shot.string() +
                                " --frames 10 --data-dir " + (dir / "data").string() + " --content " +
                                ContentRoot().string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const FrameImage image = engine::sdl::LoadImageFile(shot);
    ExpectDemoLayout(image);
    fs::remove_all(dir);
}

TEST(WindowTest, AClickOnTheButtonChangesTheText) {
    const fs::path dir = TempDir("click");
    engine::sdl::SdlFrontEndOptions options;
    options.hidden = true;
    options.softwareRenderer = true;
    options.offscreenFallback = true;
    options.audio = false;
    auto created = engine::sdl::SdlFrontEnd::Create(options);
    ASSERT_TRUE(created);
    engine::sdl::SdlFrontEnd* window = created.get();
    engine::Engine engine(std::move(created), engine::EngineConfig{ContentRoot(), dir, dir});
    ASSERT_TRUE(demo::LoadDemoScene());
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame(1.0f / 60.0f);
    }
    const FrameImage before = window->CaptureFrame();
    ExpectDemoLayout(before);
    EXPECT_EQ(CountNear(before, LabelX, LabelY, LabelW, LabelH, TagGreen), 0);

    const glm::vec2 buttonCentre{ButtonX + ButtonW / 2, ButtonY + ButtonH / 2};
    window->PushMouseButton(buttonCentre, true);
    engine.RunFrame(1.0f / 60.0f);
    window->PushMouseButton(buttonCentre, false);
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);

    engine::GameObject* room = engine::GameObject::Find("DemoScene");
    ASSERT_NE(room, nullptr);
    engine::GameObject* label = room->FindChild("Canvas/Panel/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Systems <color=#7dff8a>online</color>. Tap the orb.");
    const FrameImage after = window->CaptureFrame();
    EXPECT_GT(CountNear(after, LabelX, LabelY, LabelW, LabelH, TagGreen), 30);
    EXPECT_EQ(CountNear(after, LabelX, LabelY, LabelW, LabelH, TagYellow), 0);
    fs::remove_all(dir);
}

}  // namespace
