// The campaign's comforts as a player meets them, played by the scripted
// player on the real embedded services: the first-steps hints, the map's
// progress marks, the level list's power line, sweeping a level won with
// three stars, squad presets, and the questions asked before a tap costs.

#include <regex>

#include "tests/app/GameProcess.h"
#include "tests/app/StoredProfile.h"

namespace {

using app_testing::GameFolder;
using app_testing::HeroRecord;
using app_testing::ScriptLines;
using app_testing::StoredProfile;

constexpr const char* ChooseName = R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
)";

// A signed-in account past the tutorial with the three first heroes at
// `level` and `credits`.
std::string ShipReady(const GameFolder& folder, int level, int credits) {
    const auto first = folder.Play("account", "wait-text \"Commander, your ship is under attack!\"\nstate\n");
    EXPECT_EQ(first.status, 0) << ScriptLines(first.output);
    std::string user = app_testing::PrintedUserId(first.output);
    StoredProfile stored(folder, user);
    nlohmann::json heroes = {{"heroesData", nlohmann::json::array()}};
    for (int id = 0; id < 3; ++id) {
        heroes["heroesData"].push_back(HeroRecord(id, false, 0, level));
    }
    stored.Set("HeroesData", heroes);
    stored.Set("currency", credits);
    stored.Set("firstFightDone", true);
    app_testing::RecordTutorialDone(folder);
    return user;
}

// The money of each `state` line, in order.
std::vector<int> PrintedMoney(const std::string& output) {
    std::vector<int> money;
    const std::regex line("money=(\\d+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
        money.push_back(std::stoi((*it)[1]));
    }
    return money;
}

TEST(ScriptedCampaign, HintsLeadToMarsWhoseThreeStarWinCanBeSweptWithTheRewardsOfFoughtBattles) {
    GameFolder folder("campaign_sweep");
    const std::string user = ShipReady(folder, 5, 1000);
    {
        // Auto battle from the first turn: the fought win is the same battle
        // however quickly the script's taps arrive, so its three stars are too.
        const auto prefs = folder.Data() / "prefs.json";
        nlohmann::json values = nlohmann::json::parse(std::ifstream(prefs));
        values["autoBattle"] = 1;
        values["gameSpeed"] = 3;
        std::ofstream(prefs) << values.dump();
    }
    const auto run = folder.Play("sweep", std::string(ChooseName) + R"(
wait-text "each day in a row for its reward" 5
tap-text "GOT IT"
wait 0.1
press DailyRewardSlot.ShowDescription
wait-text "Tap the map table" 5
tap-text "GOT IT"
wait 0.1
expect-no-text "Tap the map table"
tap-component MapTable
wait-text "Your campaign starts on Mars" 5
expect-text "Campaign 0/12"
tap-text "GOT IT"
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
expect-text "Recommended power: 600"
expect-no-text "SWEEP"
tap-text "START"
wait-text "TEAM POWER"
press SquadScreen.ApplySquad
wait-state Battle 20
wait-text "VICTORY" 300
# the victory's buttons wait for its save (5 s at most on a busy machine)
wait 5.5
tap-text "TO THE SHIP"
wait-state HomeScreen 20
wait 0.5
state
tap-component MapTable
wait-text "Campaign 1/12" 5
press GameController.TryTravelToMars
wait-text "SELECT LEVEL" 5
expect-text "Best result:"
tap-text "SWEEP x5"
wait-text "SWEEP: 5 OF 5 WON" 30
expect-text "5. VICTORY"
state
tap-text "CLOSE"
wait 0.2
expect-text "SELECT LEVEL"
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    // The hints were shown once: a later launch shows none of them.
    const auto later = folder.Play("later", R"(
wait-text "CHALLENGE"
wait 1
expect-no-text "GOT IT"
)");
    EXPECT_EQ(later.status, 0) << ScriptLines(later.output);

    const std::vector<int> money = PrintedMoney(run.output);
    ASSERT_EQ(money.size(), 2u) << ScriptLines(run.output);
    // Five wins of Mars 1 grant 120 to 156 credits each (and a challenge
    // payout may come on top).
    EXPECT_GE(money[1] - money[0], 5 * 120);
    StoredProfile stored(folder, user);
    const nlohmann::json level = stored.Get("LevelsData")["levelsInfo"][0];
    EXPECT_EQ(level.value("bestStars", 0), 3);
    int inventory = 0;
    const nlohmann::json items = stored.Get("InventoryData")["items"];
    for (const auto& item : items) {
        inventory += item.value("amount", 0);
    }
    EXPECT_GE(inventory, 6);  // every win of Mars 1 drops an item: the fought one and five swept
}

TEST(ScriptedCampaign, TheMapsCaptionOpensItAndAPresetLoadsWithoutAHeroThePlayerLacks) {
    GameFolder folder("campaign_presets");
    ShipReady(folder, 1, 1000);
    {
        // Preset 1 names hero 7, whom this player never hired.
        const auto prefs = folder.Data() / "prefs.json";
        nlohmann::json values = nlohmann::json::parse(std::ifstream(prefs));
        values["SquadPreset1"] = "0,7,1";
        values["HintMapTableShown"] = 1;
        values["HintMarsShown"] = 1;
        values["HintDailyRewardsShown"] = 1;
        std::ofstream(prefs) << values.dump();
    }
    const auto run = folder.Play("presets", std::string(ChooseName) + R"(
press DailyRewardSlot.ShowDescription
wait 0.3
# the caption over the map table takes the tap like the table
tap-component TextMesh
wait-text "Choose a destination" 3
press GameController.TryTravelToMars
wait-text "Mars [LEVEL 1]"
tap-text "TRAVEL"
wait-text "SELECT LEVEL"
tap-text "START"
wait-text "TEAM POWER"
expect-text "300"
expect-text "Every hero you have is in the squad"
expect-text "1: Dax"
expect-text "3: empty"
press SquadPresets.Load
wait 0.2
expect-text "200"
expect-no-text "Every hero you have is in the squad"
press SquadPresets.Save 2
wait 0.1
expect-text "2: Dax"
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);
}

TEST(ScriptedCampaign, QuittingAndSwitchingAccountAskFirstAndPurchasesCanStopAsking) {
    GameFolder folder("campaign_ask");
    ShipReady(folder, 1, 5000);
    const std::string onShip = std::string(ChooseName) + R"(
press DailyRewardSlot.ShowDescription
wait 0.3
)";
    const auto run = folder.Play("ask", onShip + R"(
press GameController.OpenMenu
tap-text "QUIT GAME"
wait-text "Quit the game?"
tap-text "CANCEL"
wait 0.2
expect-no-text "Quit the game?"
tap-text "SWITCH ACCOUNT"
wait-text "You will be signed out here"
tap-text "CANCEL"
wait 0.2
expect-text "SWITCH ACCOUNT"
tap-text "QUIT GAME"
wait-text "Quit the game?"
press DialogPopup.Accept
wait-quit 10
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    // With ConfirmPurchases at 0 an upgrade spends at once.
    {
        const auto prefs = folder.Data() / "prefs.json";
        nlohmann::json values = nlohmann::json::parse(std::ifstream(prefs));
        values["ConfirmPurchases"] = 0;
        std::ofstream(prefs) << values.dump();
    }
    const auto quiet = folder.Play("quiet", R"(
wait-text "Log in on consecutive days"
press DailyRewardsScreen.Close
wait 0.3
tap-component OnboardPC
wait-text "HEROES" 2
tap-text "UPGRADE"
wait 0.2
expect-no-text "Spend"
state
)");
    ASSERT_EQ(quiet.status, 0) << ScriptLines(quiet.output);
    EXPECT_NE(quiet.output.find("money=5000"), std::string::npos) << ScriptLines(quiet.output);
}

}  // namespace
