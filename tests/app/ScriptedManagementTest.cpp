// Managing heroes and items between fights, played by the scripted player on
// the real embedded services: the onboard computer's upgrade, the tavern's
// hire, the workbench's craft and equipping the made item through the
// storage's chooser; then the stored profile holds every change.

#include "tests/app/GameProcess.h"
#include "tests/app/StoredProfile.h"

namespace {

using app_testing::CountOf;
using app_testing::GameFolder;
using app_testing::HeroRecord;
using app_testing::ScriptLines;
using app_testing::StoredProfile;

// Plays the game twice on one folder: the first launch only creates the account and prints its id,
// then heroes, materials and credits are written into the stored profile, and the second launch
// spends them. The script checks the balance on screen after each purchase, and the closing checks
// read the profile again. Seeded amounts, prices and expected balances depend on one another, so a
// change to one has to be carried through the script and the final sum.
constexpr int ReactivePlating = 20;  // made by the cheapest recipe from 12 scrap alloy (0) and 2 plasma cells (3)

// Gives JSON null when the data is no object or no entry has the id. Callers check is_object()
// first, since value() throws on null. An entry without an ID counts as -1 and matches none of the
// ids asked for here.
nlohmann::json FindHero(const nlohmann::json& heroes, int id) {
    if (!heroes.is_object()) {
        return nullptr;
    }
    for (const auto& hero : heroes.value("heroesData", nlohmann::json::array())) {
        if (hero.value("ID", -1) == id) {
            return hero;
        }
    }
    return nullptr;
}

TEST(ScriptedManagement, UpgradeHireCraftAndEquipThroughTheShipAreAllStored) {
    GameFolder folder("management");
    // A first launch makes the account; the ship is reached from the second.
    const auto first = folder.Play("account", "wait-text \"Commander, your ship is under attack!\"\nstate\n");
    ASSERT_EQ(first.status, 0) << ScriptLines(first.output);
    const std::string user = app_testing::PrintedUserId(first.output);
    ASSERT_FALSE(user.empty()) << ScriptLines(first.output);
    {
        // The block closes this StoredProfile before the game is launched again on the same
        // folder.
        StoredProfile stored(folder, user);
        nlohmann::json heroes = {{"heroesData", nlohmann::json::array()}};
        // Ids 0 to 2 only: hero 3 is left out so that the tavern can hire it.
        for (int id = 0; id < 3; ++id) {
            heroes["heroesData"].push_back(HeroRecord(id, false, 0));
        }
        stored.Set("HeroesData", heroes);
        // Exactly one craft's worth, so the script sees 12/12 turn into 0/12 and both counts end
        // at 0.
        stored.Set("InventoryData", {{"items", {{{"itemID", 0}, {"amount", 12}}, {{"itemID", 3}, {"amount", 2}}}}});
        stored.Set("currency", 5000);
        stored.Set("firstFightDone", true);
    }
    app_testing::RecordTutorialDone(folder);

    // The first upgrade is cancelled and 5500 must still show, so asking alone costs nothing.
    // Waiting for each new balance (5000, 3500, 3200) keeps the next step from starting before the
    // purchase has shown.
    const auto run = folder.Play("manage", R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait-text "DAILY REWARDS"
press DailyRewardSlot.ShowDescription
wait-no-text "DAILY REWARDS" 2
expect-text "5500"

tap-component OnboardPC
wait-text "HEROES" 2
tap-text "UPGRADE"
wait-text "Spend 500 credits?" 2
tap-text "CANCEL"
wait 0.2
expect-text "5500"
tap-text "UPGRADE"
wait-text "Spend 500 credits?" 2
press DialogPopup.Accept
wait-text "5000" 2

tap-text "TAVERN"
wait-text "Brakka" 2
tap-text "HIRE"
wait-text "Spend 1500 credits?" 2
press DialogPopup.Accept
wait-text "3500" 2
expect-no-text "Brakka"
press GameController.CloseTavern
press GameController.CloseHeroesScreen

tap-component Workbench
wait-text "Reactive Plating" 2
expect-text "12/12"
tap-text "CREATE"
wait-text "Spend 300 credits?" 2
press DialogPopup.Accept
wait-text "3200" 2
expect-text "0/12"
press GameController.CloseCraftScreen

tap-component OnboardPC
wait-text "HEROES" 2
press HeroInfoCell.ShowEquipmentInfo
wait-text "EQUIPMENT" 2
press HeroEquipScreen.OpenArmorItemsList
wait-text "Tap an item to equip it." 2
press ItemInfoCell.ShowDescription
wait-no-text "Tap an item to equip it." 2
press GameController.CloseHeroEquipScreen
press GameController.CloseHeroesScreen
state
wait 1
)");
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    StoredProfile stored(folder, user);
    EXPECT_EQ(stored.Get("currency"), 3200);  // 5000 + 500 (day 1) - 500 (upgrade) - 1500 (hire) - 300 (craft)
    const nlohmann::json heroes = stored.Get("HeroesData");
    const nlohmann::json upgraded = FindHero(heroes, 0);
    ASSERT_TRUE(upgraded.is_object()) << heroes.dump();
    EXPECT_EQ(upgraded.value("UpgradeLevel", 0), 1);
    // Compares the whole list, so an extra or doubled item fails too.
    EXPECT_EQ(upgraded.value("m_equippedItems", nlohmann::json::array()), nlohmann::json::array({ReactivePlating}));
    const nlohmann::json hired = FindHero(heroes, 3);
    // A missing Locked field reads as true and so counts as not hired; the is_object() test keeps
    // value() from being called on null.
    EXPECT_TRUE(hired.is_object() && hired.value("Locked", true) == false) << heroes.dump();
    const nlohmann::json inventory = stored.Get("InventoryData");
    EXPECT_EQ(CountOf(inventory, 0), 0) << inventory.dump();
    EXPECT_EQ(CountOf(inventory, 3), 0) << inventory.dump();
    // The crafted plating has moved from the inventory to the hero; a count of 1 would mean it
    // exists twice.
    EXPECT_EQ(CountOf(inventory, ReactivePlating), 0) << inventory.dump();
    EXPECT_EQ(stored.Get("DailyRewardsData"), nlohmann::json({{"claimedSlots", {0}}}));
}

}  // namespace
