// The game's first screens drawn by the real client in a (virtual) window:
// the loading screen, the login screen, the user-name screen and the menu,
// each checked where the layout puts its texts and buttons.

#include "platform/sdl/SdlFrontEnd.h"
#include "tests/app/GameProcess.h"

#include <cstdint>
#include <cstdlib>

// The X11 and GL drivers that a real window loads are dlopen'ed and keep a few
// allocations until exit, out of reach of symbolised suppressions.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;
using engine::sdl::FrameImage;

struct Rgb {
    int r, g, b;
};

struct Box {
    int x, y, w, h;
};

Rgb ColorAt(const FrameImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>((p >> 16) & 0xffu), static_cast<int>((p >> 8) & 0xffu), static_cast<int>(p & 0xffu)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int CountNear(const FrameImage& image, Box box, Rgb colour, int tolerance = 40) {
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            count += Near(ColorAt(image, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Share of the box in one colour (a button face, a panel).
float Coverage(const FrameImage& image, Box box, Rgb colour) {
    return static_cast<float>(CountNear(image, box, colour, 24)) / static_cast<float>(box.w * box.h);
}

constexpr Rgb Title{0xe8, 0xee, 0xfc};
constexpr Rgb Accent{0x4c, 0xc2, 0xff};
constexpr Rgb Primary{0x25, 0x63, 0xeb};
constexpr Rgb Secondary{0x33, 0x41, 0x55};
constexpr Rgb Danger{0xb9, 0x1c, 0x1c};
constexpr Rgb Good{0x15, 0x80, 0x3d};
constexpr Rgb FieldFace{0x0a, 0x11, 0x20};
constexpr Rgb Gold{0xff, 0xd2, 0x4a};
constexpr Rgb White{0xff, 0xff, 0xff};

TEST(WindowTest, TheFirstScreensDrawTheirTextsAndButtonsWhereTheLayoutPutsThem) {
    GameFolder folder("window");
    const auto shot = [&](const char* name) { return (folder.Dir() / (std::string(name) + ".png")).string(); };
    const std::string script = "screenshot " + shot("loading") + R"(
wait-text "Commander, your ship is under attack!"
press DialogPopup.SkipAnim
wait 0.1
press DialogPopup.Accept
press GameController.OpenMenu
wait 0.2
screenshot )" + shot("menu") + R"(
tap-text "SWITCH ACCOUNT"
wait-text "WELCOME, COMMANDER"
screenshot )" + shot("login") + R"(
tap-text "E-mail"
type window@example.com
tap-text "Password"
type a-long-enough-password
tap-text "CREATE ACCOUNT"
wait-text "CHOOSE YOUR NAME" 30
screenshot )" + shot("username") + "\n";
    const auto run = folder.Play("window", script, true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    const FrameImage loading = engine::sdl::LoadImageFile(shot("loading"));
    ASSERT_EQ(loading.width, 1280);
    ASSERT_EQ(loading.height, 720);
    // The logo, its accent half, and the status line below the bar.
    EXPECT_GT(CountNear(loading, {190, 215, 900, 110}, Title), 400);
    EXPECT_GT(CountNear(loading, {190, 215, 900, 110}, Accent), 400);
    EXPECT_GT(CountNear(loading, {190, 478, 900, 44}, Title), 100);
    EXPECT_EQ(CountNear(loading, {190, 540, 900, 100}, Title), 0);

    const FrameImage login = engine::sdl::LoadImageFile(shot("login"));
    EXPECT_GT(CountNear(login, {300, 122, 680, 64}, Title), 300);         // the title in the header
    EXPECT_GT(Coverage(login, {860, 292, 40, 48}, FieldFace), 0.9f);     // the e-mail field's face
    EXPECT_GT(Coverage(login, {860, 372, 40, 48}, FieldFace), 0.9f);     // the password field's face
    EXPECT_GT(Coverage(login, {370, 475, 40, 50}, Primary), 0.9f);       // SIGN IN
    EXPECT_GT(CountNear(login, {420, 485, 150, 30}, White), 60);         // and its caption
    EXPECT_GT(Coverage(login, {870, 475, 40, 50}, Secondary), 0.9f);     // CREATE ACCOUNT

    const FrameImage menu = engine::sdl::LoadImageFile(shot("menu"));
    EXPECT_GT(CountNear(menu, {360, 42, 560, 64}, Title), 200);          // MENU
    for (const int rowTop : {189, 255}) {                               // credits, leaderboard (left halves)
        EXPECT_GT(Coverage(menu, {418, rowTop + 6, 24, 40}, Secondary), 0.9f) << rowTop;
    }
    EXPECT_GT(Coverage(menu, {816, 195, 24, 40}, Primary), 0.9f);        // ARENA beside the credits
    EXPECT_GT(Coverage(menu, {700, 259, 100, 6}, Secondary), 0.9f);      // ACHIEVEMENTS beside the leaderboard
    EXPECT_GT(Coverage(menu, {480, 457, 60, 44}, Secondary), 0.9f);      // switch account
    EXPECT_GT(Coverage(menu, {420, 325, 50, 44}, Primary), 0.9f);        // the chat community's link
    EXPECT_GT(CountNear(menu, {760, 328, 140, 40}, Gold), 60);           // and its unpaid reward
    EXPECT_GT(Coverage(menu, {420, 523, 50, 44}, Danger), 0.9f);         // QUIT GAME

    const FrameImage username = engine::sdl::LoadImageFile(shot("username"));
    EXPECT_GT(CountNear(username, {300, 162, 680, 64}, Title), 300);     // CHOOSE YOUR NAME
    EXPECT_GT(Coverage(username, {860, 332, 40, 48}, FieldFace), 0.9f);  // the name field
    // APPLY waits for a name: the button is drawn dimmed, not in its green.
    EXPECT_LT(Coverage(username, {500, 445, 40, 50}, Good), 0.1f);
    EXPECT_GT(CountNear(username, {490, 435, 300, 70}, Good, 70), 1000);
}

}  // namespace
