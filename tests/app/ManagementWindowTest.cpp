// The management screens drawn by the real client in a (virtual) window,
// with a roster of owned and unowned heroes and a long inventory: the daily
// rewards, the heroes screen with its hero cards, the equipment screen, the
// tavern, the storage and the workbench, each checked where the layout puts
// its texts, pictures and buttons. STARSQUAD_SHOT_DIR keeps the pictures.

#include <cstdlib>
#include <filesystem>

#include "tests/app/FramePixels.h"
#include "tests/app/GameProcess.h"
#include "tests/app/StoredProfile.h"

namespace {

using app_testing::Box;
using app_testing::CountNear;
using app_testing::Coverage;
using app_testing::GameFolder;
using app_testing::Rgb;
using app_testing::ScriptLines;
using engine::sdl::FrameImage;
using namespace app_testing::palette;

constexpr Rgb Bonus{0x5f, 0xe3, 0x46};
constexpr Rgb Missing{0xff, 0x00, 0x00};
constexpr Rgb CommonColour{0xb0, 0xb8, 0xc0};

// A full crew but for five heroes, wearing items, and a long inventory.
void StockTheShip(const GameFolder& folder, const std::string& user) {
    app_testing::StoredProfile stored(folder, user);
    nlohmann::json heroes = {{"heroesData", nlohmann::json::array()}};
    for (const int id : {0, 1, 2, 3, 4, 6, 7}) {
        nlohmann::json hero = app_testing::HeroRecord(id, false, 0, 1 + 3 * id);
        hero["UpgradeLevel"] = id % 4;
        heroes["heroesData"].push_back(hero);
    }
    heroes["heroesData"][0]["m_equippedItems"] = {18, 12, 25};  // ceramic plate, plasma edge, cortex link
    stored.Set("HeroesData", heroes);
    nlohmann::json items = nlohmann::json::array();
    for (int id = 0; id < 35; ++id) {
        items.push_back({{"itemID", id}, {"amount", id < 10 ? 3 + id : 1}});
    }
    stored.Set("InventoryData", {{"items", items}});
    stored.Set("currency", 25000);
    stored.Set("firstFightDone", true);
}

TEST(ManagementWindowTest, EveryManagementScreenDrawsItsContentWhereTheLayoutPutsIt) {
    GameFolder folder("management_window");
    const auto first = folder.Play("account", "wait-text \"Commander, your ship is under attack!\"\nstate\n");
    ASSERT_EQ(first.status, 0) << ScriptLines(first.output);
    StockTheShip(folder, app_testing::PrintedUserId(first.output));
    app_testing::RecordTutorialDone(folder);

    const char* keep = std::getenv("STARSQUAD_SHOT_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : folder.Dir();
    std::filesystem::create_directories(dir);
    const auto shot = [&](const char* name) { return (dir / (std::string(name) + ".png")).string(); };
    const std::string script = R"(
wait-text "CHOOSE YOUR NAME"
tap-text "Player"
type Nova
press GameController.SetUserName
wait-text "DAILY REWARDS"
wait 0.2
screenshot )" + shot("daily") + R"(
press DailyRewardSlot.ShowDescription
wait-no-text "DAILY REWARDS" 2
wait 0.2
screenshot )" + shot("hub") + R"(
tap-component OnboardPC
wait-text "Dax Orrin" 2
wait 0.2
screenshot )" + shot("heroes") +
                               R"(
press HeroInfoCell.ShowEquipmentInfo
wait-text "EQUIPMENT" 2
wait 0.2
screenshot )" + shot("equipment") +
                               R"(
press GameController.CloseHeroEquipScreen
tap-text "TAVERN"
wait-text "CRAFT AT BENCH" 2
wait 0.2
screenshot )" + shot("tavern") +
                               R"(
press GameController.CloseTavern
press GameController.CloseHeroesScreen
tap-component Storage
wait-text "STORAGE" 2
wait 0.2
screenshot )" + shot("storage") +
                               R"(
press GameController.CloseStorage
tap-component Workbench
wait-text "WORKBENCH" 2
wait 0.2
screenshot )" + shot("workbench") +
                               "\n";
    const auto run = folder.Play("screens", script, true);
    ASSERT_EQ(run.status, 0) << ScriptLines(run.output);

    const FrameImage daily = engine::sdl::LoadImageFile(shot("daily"));
    ASSERT_EQ(daily.width, 1280);
    EXPECT_GT(CountNear(daily, {480, 100, 320, 44}, Title), 300);  // DAILY REWARDS
    EXPECT_GT(Coverage(daily, {121, 240, 2, 190}, Accent), 0.9f);  // day 1's highlight
    EXPECT_LT(Coverage(daily, {273, 240, 2, 190}, Accent), 0.1f);  // day 2 waits
    EXPECT_GT(CountNear(daily, {150, 250, 80, 24}, Title), 60);    // "Day 1"
    EXPECT_GT(CountNear(daily, {150, 405, 80, 28}, Gold), 60);     // its 500 credits

    const FrameImage heroes = engine::sdl::LoadImageFile(shot("heroes"));
    EXPECT_GT(CountNear(heroes, {560, 100, 160, 44}, Title), 200);       // HEROES
    EXPECT_GT(Coverage(heroes, {892, 100, 40, 40}, Primary), 0.9f);      // TAVERN
    EXPECT_GT(CountNear(heroes, {374, 180, 200, 36}, Title), 200);       // the first card's name
    EXPECT_GT(Coverage(heroes, {168, 240, 5, 60}, CommonColour), 0.9f);  // its rarity frame
    EXPECT_GT(CountNear(heroes, {495, 248, 130, 124}, Bonus), 100);      // stats with their bonuses
    EXPECT_GT(Coverage(heroes, {950, 262, 40, 16}, Primary), 0.8f);      // UPGRADE
    EXPECT_GT(CountNear(heroes, {1010, 290, 80, 30}, Gold), 60);         // and its price
    EXPECT_GT(Coverage(heroes, {950, 350, 40, 30}, Secondary), 0.8f);    // EQUIPMENT

    const FrameImage equipment = engine::sdl::LoadImageFile(shot("equipment"));
    EXPECT_GT(CountNear(equipment, {540, 100, 200, 44}, Title), 200);   // EQUIPMENT
    EXPECT_GT(CountNear(equipment, {500, 160, 280, 40}, Accent), 200);  // whose

    const FrameImage tavern = engine::sdl::LoadImageFile(shot("tavern"));
    EXPECT_GT(CountNear(tavern, {560, 100, 160, 44}, Title), 200);   // TAVERN
    EXPECT_GT(CountNear(tavern, {374, 180, 200, 36}, Title), 200);   // the first hero for hire
    EXPECT_GT(Coverage(tavern, {950, 262, 40, 16}, Primary), 0.8f);  // a recipe's hero: CRAFT AT BENCH

    const FrameImage storage = engine::sdl::LoadImageFile(shot("storage"));
    EXPECT_GT(CountNear(storage, {540, 100, 200, 44}, Title), 200);  // STORAGE
    EXPECT_GT(CountNear(storage, {80, 298, 1120, 24}, White), 150);  // amounts of the first row
    EXPECT_GT(CountNear(storage, {80, 416, 1120, 24}, White), 150);  // the second
    EXPECT_GT(CountNear(storage, {80, 534, 1120, 24}, White), 150);  // and the third

    const FrameImage workbench = engine::sdl::LoadImageFile(shot("workbench"));
    EXPECT_GT(CountNear(workbench, {520, 100, 240, 44}, Title), 200);   // WORKBENCH
    EXPECT_GT(CountNear(workbench, {290, 190, 500, 40}, Title), 200);   // the cheapest recipe's product
    EXPECT_GT(CountNear(workbench, {360, 395, 300, 40}, White), 50);    // resources at hand
    EXPECT_GT(CountNear(workbench, {360, 395, 300, 40}, Missing), 50);  // and ones still missing
}

}  // namespace
