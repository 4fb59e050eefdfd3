// The SETTINGS screen played by the scripted player in a real window: each
// option changes what the player meets at once and is still in force after a
// relaunch, and a damaged preference file starts the game with the defaults.

#include "tests/app/GameProcess.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using app_testing::GameFolder;
using app_testing::ScriptLines;

using app_testing::OnTheShip;

// Needs the ship with the menu closed, so it follows OnTheShip. The line breaks at both ends let
// it be joined to other script pieces without two commands sharing a line.
constexpr const char* OpenSettings = R"(
press GameController.OpenMenu
wait 0.2
press Menu.OpenSettings
wait-text "SETTINGS"
)";

// The last line the `settings` command printed.
std::string LastSettingsLine(const std::string& output) {
    // Later matches overwrite earlier ones. Without a match the result is empty, and the
    // comparisons in the tests then fail.
    std::string last;
    std::stringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("music=")) {
            last = line;
        }
    }
    return last;
}

void WritePrefs(const GameFolder& folder, const nlohmann::json& values) {
    // The tests call this before the first launch, when the game has not made the folder yet. The
    // file is replaced whole, and the temporary stream closes it at the end of its statement,
    // before the game reads it.
    std::filesystem::create_directories(folder.Data());
    std::ofstream(folder.Data() / "prefs.json") << values.dump();
}

nlohmann::json ReadPrefs(const GameFolder& folder) {
    // With exceptions turned off, a missing or malformed file gives a discarded value, for which
    // is_object() is false, so the caller can assert on it instead of catching.
    return nlohmann::json::parse(std::ifstream(folder.Data() / "prefs.json"), nullptr, false);
}

TEST(SettingsGame, EveryOptionTakesEffectAtOnceAndSurvivesARelaunch) {
    GameFolder folder("settings_relaunch");
    app_testing::RecordFirstFightDone(folder);
    // The labels carry the current value, so each tap also checks the default it starts from
    // before moving the option one step, such as 100 % to 125 %. `settings` prints before Escape,
    // which is expected to close the menu along with the settings.
    const auto first = folder.Play("settings_first", std::string(OnTheShip) + OpenSettings + R"(
slide SettingsScreen.SetMusicVolume 40
slide SettingsScreen.SetEffectsVolume 25
tap-text "SOUND: ON"
tap-text "FULL SCREEN: OFF"
tap-text "UI SCALE: 100 %"
tap-text "TEXT SPEED: NORMAL"
tap-text "COLOUR-SAFE MARKS: OFF"
tap-text "ASK BEFORE PURCHASES: YES"
wait 0.2
expect-text "UI SCALE: 125 %"
settings
key Escape
wait 0.2
expect-no-text "COLOUR-SAFE MARKS"
expect-no-text "SWITCH ACCOUNT"
)",
                                   true);
    ASSERT_EQ(first.status, 0) << ScriptLines(first.output);
    // This script changes nothing, so the values it prints come from what the first run stored.
    const auto relaunch = folder.Play("settings_second", "wait-text MENU 30\nsettings\n", true);
    ASSERT_EQ(relaunch.status, 0) << ScriptLines(relaunch.output);

    // The ship's music is still reported as playing with the sound off: muting does not stop the
    // track.
    const std::vector<std::string> expected = {
        "music=40",     "effects=25",     "sound=off",       "playing=ship_music",    "fullscreen=on",
        "ui-scale=125", "colour-safe=on", "text-speed=fast", "confirm-purchases=off",
    };
    const std::string changed = LastSettingsLine(first.output);
    const std::string relaunched = LastSettingsLine(relaunch.output);
    for (const std::string& option : expected) {
        EXPECT_NE(changed.find(option), std::string::npos) << option << " after the change: " << changed;
        EXPECT_NE(relaunched.find(option), std::string::npos) << option << " after the relaunch: " << relaunched;
    }
}

TEST(SettingsGame, DamagedStoredOptionsStartWithTheDefaults) {
    GameFolder folder("settings_damaged");
    // firstFightDone stays valid so that the game starts on the ship. The other values have a
    // wrong type or are numbers the option does not accept: UiScale 130 ends as 100, not as the
    // nearer 125.
    WritePrefs(folder, {{"firstFightDone", 1},
                        {"MusicVolume", "loud"},
                        {"EffectsVolume", 400},
                        {"sounds", "yes"},
                        {"FullScreen", 7},
                        {"UiScale", 130},
                        {"ColourSafe", 2.5},
                        {"TextSpeed", -1},
                        {"ConfirmPurchases", "never"}});
    const auto run = folder.Play("settings_damaged", std::string(OnTheShip) + OpenSettings + R"(
expect-text "UI SCALE: 100 %"
expect-text "70 %"
settings
)",
                                 true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
    // The whole line is compared, so a new option or a changed order has to be entered here too.
    EXPECT_EQ(LastSettingsLine(run.output),
              "music=70 effects=100 sound=on playing=ship_music fullscreen=off ui-scale=100 colour-safe=off "
              "text-speed=normal confirm-purchases=on");
}

// The place the window had is where it opens next time; a place it could not
// be seen at, or a damaged record, opens it centred at 1280 x 720 (the whole
// virtual display here) and that is what is kept.
TEST(SettingsGame, TheWindowOpensWhereItWasOrWhereItCanBeSeen) {
    struct Case {
        const char* what;
        nlohmann::json x;
        int y, width, height;
        std::vector<int> opened;  // x, y, width, height
    };
    // One bad value drops the record as a whole: with "left" as x, the valid 1000 x 600 is not
    // kept either. On the 1280 x 720 display the centred default starts at (1280 - 1280) / 2 = 0,
    // and likewise vertically.
    const Case cases[] = {
        {"a place on the display", 100, 50, 1000, 600, {100, 50, 1000, 600}},
        {"a monitor unplugged since", 40000, -9000, 1280, 720, {0, 0, 1280, 720}},
        {"smaller than the game allows", 10, 10, 300, 200, {0, 0, 1280, 720}},
        {"a mistyped coordinate", "left", 50, 1000, 600, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        GameFolder folder("settings_window");
        WritePrefs(folder, {{"firstFightDone", 1},
                            {"WindowX", c.x},
                            {"WindowY", c.y},
                            {"WindowWidth", c.width},
                            {"WindowHeight", c.height}});
        const auto run = folder.Play("window", "wait-text \"CHOOSE YOUR NAME\" 30\n", true);
        ASSERT_EQ(run.status, 0) << c.what << "\n" << ScriptLines(run.output);
        const nlohmann::json stored = ReadPrefs(folder);
        ASSERT_TRUE(stored.is_object()) << c.what;
        const std::vector<int> kept = {stored.value("WindowX", -1), stored.value("WindowY", -1),
                                       stored.value("WindowWidth", -1), stored.value("WindowHeight", -1)};
        EXPECT_EQ(kept, c.opened) << c.what;
    }
}

// A dialog at each text speed, 0.2 s after it opened: typing, or whole.
TEST(SettingsGame, TheTextSpeedDecidesHowADialogTypes) {
    struct Case {
        int speed;
        bool wholeAtOnce;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        GameFolder folder("settings_text_" + std::to_string(c.speed));
        WritePrefs(folder, {{"firstFightDone", 1}, {"TextSpeed", c.speed}});
        // The two runs differ in the last command: the full sentence must be absent at speed 0 and
        // present at speed 2. The parentheses are needed because + binds tighter than ?:.
        const auto run = folder.Play("text_speed", std::string(OnTheShip) + R"(
press GameController.OpenMenu
wait 0.2
tap-text "CREDITS"
wait 0.2
)" + (c.wholeAtOnce ? "expect-text" : "expect-no-text") +
                                                       " Thank you for playing!\n");
        EXPECT_EQ(run.status, 0) << "text speed " << c.speed << "\n" << ScriptLines(run.output);
    }
}

// The enemies' bars striped in a battle with the marks on, and only then.
TEST(SettingsGame, ColourSafeMarksStripeTheEnemiesBars) {
    // The run with 0 shows that the marks come from the option and are not there anyway. The
    // stripes can be found as text, two U+2571 characters, so the script looks for them like a
    // label.
    for (const int colourSafe : {0, 1}) {
        GameFolder folder("settings_marks_" + std::to_string(colourSafe));
        WritePrefs(folder, {{"firstFightDone", 1}, {"ColourSafe", colourSafe}});
        const auto run =
            folder.Play("marks", std::string(OnTheShip) + app_testing::IntoMarsLevelOne + "wait 0.5\n" +
                                     (colourSafe == 1 ? "expect-text" : "expect-no-text") + " \u2571\u2571\n");
        EXPECT_EQ(run.status, 0) << "colour-safe " << colourSafe << "\n" << ScriptLines(run.output);
    }
}

}  // namespace
