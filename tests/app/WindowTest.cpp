// The game's first screens drawn by the real client in a (virtual) window:
// the loading screen, the login screen, the user-name screen and the menu,
// each checked where the layout puts its texts and buttons.

#include "platform/sdl/SdlFrontEnd.h"
#include "tests/app/FramePixels.h"
#include "tests/app/GameProcess.h"

#include <cstdint>
#include <cstdlib>

// The X11 and GL drivers that a real window loads are dlopen'ed and keep a few
// allocations until exit, out of reach of symbolised suppressions.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker's own hook
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

using app_testing::Box;
using app_testing::CountNear;
using app_testing::Coverage;
using app_testing::GameFolder;
using app_testing::Rgb;
using app_testing::ScriptLines;
using engine::sdl::FrameImage;
using namespace app_testing::palette;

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
wait-text "Switch account?"
press DialogPopup.Accept
wait-text "WELCOME, COMMANDER"
screenshot )" + shot("login") + R"(
tap-text "E-mail"
type window@example.com
tap-text "Password"
type a-long-enough-password
tap-text "CREATE ACCOUNT"
wait-text "CHOOSE YOUR NAME" 30
screenshot )" + shot("username") +
                               "\n";
    // These first screens are drawn by the fallback renderer; the other window tests use OpenGL.
    const auto run = folder.Play("window", script, true, "", "--renderer software");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    EXPECT_NE(run.output.find("renderer software"), std::string::npos);

    const FrameImage loading = engine::sdl::LoadImageFile(shot("loading"));
    ASSERT_EQ(loading.width, 1280);
    ASSERT_EQ(loading.height, 720);
    // The logo, its accent half, and the status line below the bar.
    EXPECT_GT(CountNear(loading, {190, 215, 900, 110}, Title), 400);
    EXPECT_GT(CountNear(loading, {190, 215, 900, 110}, Accent), 400);
    EXPECT_GT(CountNear(loading, {190, 478, 900, 44}, Title), 100);
    EXPECT_EQ(CountNear(loading, {190, 540, 900, 100}, Title), 0);

    const FrameImage login = engine::sdl::LoadImageFile(shot("login"));
    EXPECT_GT(CountNear(login, {300, 122, 680, 64}, Title), 300);     // the title in the header
    EXPECT_GT(Coverage(login, {860, 292, 40, 48}, FieldFace), 0.9f);  // the e-mail field's face
    EXPECT_GT(Coverage(login, {860, 372, 40, 48}, FieldFace), 0.9f);  // the password field's face
    EXPECT_GT(Coverage(login, {370, 475, 40, 50}, Primary), 0.9f);    // SIGN IN
    EXPECT_GT(CountNear(login, {420, 485, 150, 30}, White), 60);      // and its caption
    EXPECT_GT(Coverage(login, {870, 475, 40, 50}, Secondary), 0.9f);  // CREATE ACCOUNT

    const FrameImage menu = engine::sdl::LoadImageFile(shot("menu"));
    EXPECT_GT(CountNear(menu, {360, 42, 560, 64}, Title), 200);  // MENU
    for (const int rowTop : {189, 255, 453}) {                   // credits, leaderboard, switch account
        EXPECT_GT(Coverage(menu, {260, rowTop + 4, 60, 44}, Secondary), 0.9f) << rowTop;
    }
    EXPECT_GT(Coverage(menu, {200, 325, 50, 44}, Primary), 0.9f);  // the chat community's link
    EXPECT_GT(CountNear(menu, {540, 328, 140, 40}, Gold), 60);     // and its unpaid reward
    EXPECT_GT(Coverage(menu, {200, 523, 50, 44}, Danger), 0.9f);   // QUIT GAME
    for (const int rowTop : {189, 255, 321, 387}) {                // the ship's screens: heroes .. workbench
        EXPECT_GT(Coverage(menu, {700, rowTop + 4, 60, 44}, Secondary), 0.9f) << rowTop;
    }
    EXPECT_GT(Coverage(menu, {700, 457, 60, 44}, Primary), 0.9f);    // DAILY REWARDS
    EXPECT_GT(Coverage(menu, {700, 523, 60, 44}, Secondary), 0.9f);  // ACHIEVEMENTS

    const FrameImage username = engine::sdl::LoadImageFile(shot("username"));
    EXPECT_GT(CountNear(username, {300, 162, 680, 64}, Title), 300);     // CHOOSE YOUR NAME
    EXPECT_GT(Coverage(username, {860, 332, 40, 48}, FieldFace), 0.9f);  // the name field
    // APPLY waits for a name: the button is drawn dimmed, not in its green.
    EXPECT_LT(Coverage(username, {500, 445, 40, 50}, Good), 0.1f);
    EXPECT_GT(CountNear(username, {490, 435, 300, 70}, Good, 70), 1000);
}

// From the galaxy map to the squad screen: the Mars travel dialog over the
// map, the level list of Mars and the squad before the fight.
TEST(WindowTest, TheMapsTravelDialogTheLevelListAndTheSquadScreenDrawWhereTheLayoutPutsThem) {
    GameFolder folder("window_travel");
    app_testing::RecordFirstFightDone(folder);
    const auto shot = [&](const char* name) { return (folder.Dir() / (std::string(name) + ".png")).string(); };
    const std::string script = R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.5
call GameController.OpenMap
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
screenshot )" + shot("map") + R"(
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
wait 0.1
screenshot )" + shot("levels") +
                               R"(
tap-text "START"
wait-text "TEAM POWER"
wait 0.1
screenshot )" + shot("squad") + "\n";
    const auto run = folder.Play("window_travel", script, true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    EXPECT_NE(run.output.find("renderer gl"), std::string::npos) << "the window tests run the OpenGL renderer";

    const FrameImage map = engine::sdl::LoadImageFile(shot("map"));
    EXPECT_GT(CountNear(map, {290, 222, 700, 34}, Title), 150);     // "Mars [LEVEL 1]" heading the dialog
    EXPECT_GT(CountNear(map, {290, 288, 700, 130}, Title), 1000);   // and its lore paragraph
    EXPECT_GT(Coverage(map, {700, 465, 60, 40}, Primary), 0.9f);    // TRAVEL
    EXPECT_GT(Coverage(map, {400, 465, 60, 40}, Secondary), 0.9f);  // BACK

    const FrameImage levels = engine::sdl::LoadImageFile(shot("levels"));
    EXPECT_GT(CountNear(levels, {300, 44, 680, 44}, Title), 200);    // SELECT LEVEL
    EXPECT_GT(CountNear(levels, {150, 128, 140, 36}, Title), 100);   // LEVEL 1
    EXPECT_GT(CountNear(levels, {150, 262, 100, 32}, Accent), 60);   // the experience range
    EXPECT_GT(CountNear(levels, {345, 262, 110, 32}, Gold), 60);     // the credit range
    EXPECT_GT(Coverage(levels, {980, 162, 25, 42}, Primary), 0.9f);  // START, above the sweep buttons
    EXPECT_EQ(CountNear(levels, {150, 400, 900, 150}, Title), 0);    // one level only on a new profile

    const FrameImage squad = engine::sdl::LoadImageFile(shot("squad"));
    EXPECT_GT(CountNear(squad, {300, 44, 680, 44}, Title), 150);      // SQUAD
    EXPECT_GT(CountNear(squad, {200, 290, 100, 28}, Title), 60);      // the first member's "lvl 1"
    EXPECT_GT(CountNear(squad, {970, 156, 100, 44}, Gold), 60);       // the team's power, above the presets
    EXPECT_GT(Coverage(squad, {700, 620, 60, 40}, Good), 0.9f);       // FIGHT
    EXPECT_GT(Coverage(squad, {400, 620, 60, 40}, Secondary), 0.9f);  // BACK
}

// The galaxy map on both renderers: each planet drawn in its own colours
// under its name, the title and BACK TO SHIP over the scene.
TEST(WindowTest, TheGalaxyMapDrawsEachPlanetInItsColoursWhereItsNameSitsOnBothRenderers) {
    struct Planet {
        const char* name;
        Box box;  // round the body's centre as the map frames it at 1280 x 720
        bool (*looksRight)(Rgb);
    };
    const Planet planets[] = {
        {"Mars", {318, 288, 24, 24}, [](Rgb c) { return c.r > c.g + 50 && c.r > c.b + 50; }},
        {"Forge", {600, 235, 30, 30}, [](Rgb c) { return c.r > c.b + 90 && c.g > c.b + 20; }},
        {"Laguna", {893, 293, 24, 24}, [](Rgb c) { return c.g > c.r + 30 && c.b > c.r + 30; }},
        {"Proxima", {288, 488, 24, 24}, [](Rgb c) { return c.b > c.g + 50 && c.r > c.g + 20; }},
        {"Earth", {888, 493, 24, 24}, [](Rgb c) { return c.b > c.r + 50; }},
    };
    for (const char* renderer : {"gl", "software"}) {
        SCOPED_TRACE(renderer);
        GameFolder folder(std::string("window_map_") + renderer);
        app_testing::RecordFirstFightDone(folder);
        const std::string shot = (folder.Dir() / "map.png").string();
        const std::string script = R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait 0.5
press DailyRewardsScreen.Close
wait-state HomeScreen 30
tap-component MapTable
wait-text "Choose a destination"
screenshot )" + shot + "\n";
        const auto run =
            folder.Play(std::string("window_map_") + renderer, script, true, "", std::string("--renderer ") + renderer);
        ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
        const FrameImage map = engine::sdl::LoadImageFile(shot);
        for (const Planet& planet : planets) {
            int matching = 0;
            for (int y = planet.box.y; y < planet.box.y + planet.box.h; ++y) {
                for (int x = planet.box.x; x < planet.box.x + planet.box.w; ++x) {
                    matching += planet.looksRight(app_testing::ColorAt(map, x, y)) ? 1 : 0;
                }
            }
            EXPECT_GT(matching, planet.box.w * planet.box.h / 2) << planet.name;
        }
        EXPECT_GT(CountNear(map, {440, 10, 400, 56}, Title), 300);      // GALAXY MAP
        EXPECT_GT(Coverage(map, {520, 648, 40, 40}, Secondary), 0.9f);  // BACK TO SHIP
    }
}

constexpr Rgb Hint{0x8a, 0x97, 0xb3};
constexpr Rgb Bad{0xf8, 0x71, 0x71};
constexpr Rgb NameGreen{0x00, 0xff, 0x00};

// The arena with the seeded rivals, the achievements, the chat and a player
// card, as a named player on the ship sees them.
TEST(WindowTest, TheArenaAchievementsChatAndPlayerCardDrawWhereTheLayoutPutsThem) {
    GameFolder folder("window_arena");
    std::filesystem::create_directories(folder.Data());
    std::ofstream(folder.Data() / "prefs.json") << R"({"firstFightDone": 1})";
    const auto shot = [&](const char* name) { return (folder.Dir() / (std::string(name) + ".png")).string(); };
    const std::string script = R"(
wait-text "CHOOSE YOUR NAME" 30
tap-text "Player"
type Vega
press GameController.SetUserName
wait 0.5
press DailyRewardsScreen.Close
call GameController.OpenMap
press GameController.TryTravelToEarth
wait-text "Earth"
tap-text "TRAVEL"
wait-text "FIGHT" 20
wait 0.2
screenshot )" + shot("arena") + R"(
press GameController.CloseArena
press GameController.OpenMenu
tap-text "ACHIEVEMENTS"
wait 0.2
screenshot )" + shot("achievements") +
                               R"(
press GameController.CloseAchievements
press GameController.OpenCloseChat
tap-text "Type a message"
type hello, commanders\n
wait 0.3
screenshot )" + shot("chat") + R"(
press ChatMessageSlot.ShowAuthorInfo
wait-text "COMMANDER" 10
wait 0.2
screenshot )" + shot("card") + "\n";
    const auto run = folder.Play("window_arena", script, true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    const FrameImage arena = engine::sdl::LoadImageFile(shot("arena"));
    EXPECT_GT(CountNear(arena, {360, 42, 560, 44}, Title), 150);    // ARENA
    EXPECT_GT(CountNear(arena, {150, 108, 220, 40}, Hint), 100);    // YOUR RATING
    EXPECT_GT(CountNear(arena, {370, 108, 140, 40}, Accent), 100);  // 1000
    EXPECT_GT(CountNear(arena, {190, 188, 300, 36}, Title), 150);   // the first rival's name
    EXPECT_GT(CountNear(arena, {358, 218, 90, 28}, Accent), 40);    // and rating
    EXPECT_GT(Coverage(arena, {974, 218, 20, 14}, Primary), 0.9f);  // its FIGHT button
    EXPECT_GT(Coverage(arena, {974, 360, 20, 14}, Primary), 0.9f);  // the second row's

    const FrameImage achievements = engine::sdl::LoadImageFile(shot("achievements"));
    EXPECT_GT(CountNear(achievements, {360, 42, 560, 44}, Title), 200);    // ACHIEVEMENTS
    EXPECT_GT(CountNear(achievements, {210, 180, 400, 34}, Title), 150);   // the first one's title
    EXPECT_GT(CountNear(achievements, {946, 180, 120, 30}, Bad), 40);      // LOCKED
    EXPECT_GT(CountNear(achievements, {996, 212, 70, 40}, Gold), 40);      // its 10 points
    EXPECT_GT(Coverage(achievements, {410, 630, 30, 40}, Primary), 0.9f);  // LEADERBOARD

    const FrameImage chat = engine::sdl::LoadImageFile(shot("chat"));
    EXPECT_GT(CountNear(chat, {360, 42, 560, 44}, Title), 100);       // CHAT
    EXPECT_GT(CountNear(chat, {180, 116, 80, 30}, NameGreen), 40);    // [Vega] in green
    EXPECT_GT(CountNear(chat, {265, 116, 300, 30}, Title, 60), 100);  // and the message after it
    EXPECT_GT(Coverage(chat, {880, 562, 30, 40}, Primary), 0.9f);     // SEND

    const FrameImage card = engine::sdl::LoadImageFile(shot("card"));
    EXPECT_GT(CountNear(card, {360, 205, 560, 50}, Title), 150);   // COMMANDER
    EXPECT_GT(CountNear(card, {190, 301, 300, 36}, Title), 100);   // Vega
    EXPECT_EQ(Coverage(card, {974, 340, 20, 14}, Primary), 0.0f);  // no FIGHT on a card
}

}  // namespace
