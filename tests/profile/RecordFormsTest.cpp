#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/records/BalanceInfo.h"
#include "profile/records/ChallengeInfo.h"
#include "profile/records/ChatInfo.h"
#include "profile/records/DailyRewardsState.h"
#include "profile/records/HeroesData.h"
#include "profile/records/Inventory.h"
#include "profile/records/LevelsInfo.h"
#include "profile/records/LocationsInfo.h"
#include "profile/records/SquadInfo.h"

namespace {

std::vector<std::string> KeysOf(const nlohmann::ordered_json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST(RecordFormsTest, EveryRecordWritesItsKeysInOrder) {
    HeroData hero;
    const struct {
        const char* record;
        nlohmann::ordered_json json;
        std::vector<std::string> keys;
    } cases[] = {
        {"HeroData",
         ToJson(hero),
         {"ID", "Level", "Experience", "UpgradeLevel", "SkillLevels", "Locked", "m_equippedItems"}},
        {"HeroesData", ToJson(HeroesData{}), {"heroesData"}},
        {"Inventory", ToJson(Inventory{}), {"items"}},
        {"InventoryCell", ToJson(InventoryCell{}), {"itemID", "amount"}},
        {"LevelsInfo", ToJson(LevelsInfo{}), {"levelsInfo"}},
        {"LevelInfo", ToJson(LevelInfo{}), {"locationID", "levelNumber", "bestResult"}},
        {"LocationsInfo", ToJson(LocationsInfo{}), {"locationLevels"}},
        {"SquadInfo", ToJson(SquadInfo{}), {"squadHeroes"}},
        {"ChallengeInfo", ToJson(ChallengeInfo{}), {"currentProgress", "neededProgress", "moneyReward"}},
        {"DailyRewardsState", ToJson(DailyRewardsState{}), {"claimedSlots"}},
        {"ChatInfo", ToJson(ChatInfo{}), {"messages"}},
        {"ChatMessage", ToJson(ChatMessage{}), {"authorID", "messageAuthor", "messageText"}},
        {"BalanceInfo",
         ToJson(BalanceInfo{}),
         {"challengesCurrencyBase", "challengesCurrencyCoef", "expForAliveHeroModArena", "currencyModArena",
          "currencyModCampaign", "expModArena", "expModCampaign", "initialCurrencyCount", "initArenaRating",
          "ratingPerLossMin", "ratingPerVictoryMin", "matchmakingGapMin", "ratingPerRatingDiffMod", "upgradeCostMod",
          "upgradeCostModRare", "upgradeCostModEpic", "upgradeCostModLegendary", "version"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeysOf(c.json), c.keys) << c.record;
    }
    // Absent lists are written as empty arrays; numbers and flags as JSON values.
    EXPECT_EQ(
        ToJson(hero).dump(),
        R"({"ID":0,"Level":1,"Experience":0,"UpgradeLevel":0,"SkillLevels":[],"Locked":true,"m_equippedItems":[]})");
    EXPECT_EQ(ToJson(SquadInfo{}).dump(), R"({"squadHeroes":[]})");
}

TEST(RecordFormsTest, ReadingIsLenientAndSkipsWhatItCannotUse) {
    // Numbers as texts or whole floats, booleans in any case, unknown keys,
    // arrays kept by the database as objects keyed by position.
    const auto hero = HeroDataFromJson(nlohmann::json::parse(
        R"({"ID":"7","Level":3.0,"Experience":" 12 ","Locked":"FALSE","SkillLevels":{"1":2,"0":1},"Extra":1,
            "UpgradeLevel":"lots"})"));
    EXPECT_EQ(hero.ID, 7);
    EXPECT_EQ(hero.Level, 3);
    EXPECT_EQ(hero.Experience, 12);
    EXPECT_FALSE(hero.Locked);
    EXPECT_EQ(hero.SkillLevels, (std::vector<int>{1, 2}));
    EXPECT_EQ(hero.UpgradeLevel, 0);
    EXPECT_FALSE(hero.m_equippedItems.has_value());

    const auto balance = BalanceInfoFromJson(
        nlohmann::json::parse(R"({"initArenaRating":"1000","upgradeCostModRare":"1.25","version":true})"));
    EXPECT_EQ(balance.initArenaRating, 1000);
    EXPECT_EQ(balance.upgradeCostModRare, 1.25f);
    EXPECT_EQ(balance.version, 1) << "unreadable: the seeded value";
    EXPECT_EQ(balance.initialCurrencyCount, 1500) << "missing: the seeded value";

    const auto inventory =
        InventoryFromJson(nlohmann::json::parse(R"({"items":[{"itemID":4,"amount":2},5,{"amount":1}]})"));
    ASSERT_TRUE(inventory.items);
    ASSERT_EQ(inventory.items->size(), 2u);
    EXPECT_EQ((*inventory.items)[1].itemID, 0);
    EXPECT_FALSE(LevelsInfoFromJson(nlohmann::json::object()).levelsInfo.has_value());
}

}  // namespace
