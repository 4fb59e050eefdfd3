/*
 * Checks the two calculations HeroData makes with the help of the catalog: a hero's power, and
 * which item gives way when a new one is equipped. HeroData holds ids only, so the tests first
 * fill the catalog with items and a hero template, then give the data that template's id.
 * Inventory moves and achievement checks are read from the profile.
 */
#include <gmock/gmock.h>

#include "BattleFixture.h"

namespace battle_testing {
namespace {

using ::testing::ElementsAre;
using Type = ItemData::ItemType;
using Rarity = HeroController::HeroRarity;

class HeroDataTest : public BattleTest {};

TEST_F(HeroDataTest, PowerUsesTheRarityCoefficientAndEveryEquippedItem) {
    catalog.AddItem(1, Type::Implant, 40);
    catalog.AddItem(2, Type::WeaponEnhancement, 60);
    profile.rare = 1.25f;
    struct Case {
        Rarity rarity;
        int level;
        int upgrades;
        std::vector<int> items;
        int power;
    };
    // The figures fit (100 × level + 500 × upgrades) × rarity coefficient + item costs. Common at
    // level 3 with two upgrades gives 300 + 1000 = 1300, and Rare at level 1 gives 100 × 1.25 =
    // 125. In the Legendary case the item's 40 is added after the coefficient: 1200 + 40.
    const Case cases[] = {
        {Rarity::Common, 1, 0, {}, 100},
        {Rarity::Common, 3, 2, {}, 1300},
        {Rarity::Rare, 1, 0, {}, 125},
        {Rarity::Common, 1, 0, {1, 2}, 200},
        {Rarity::Common, 1, 0, {2, 2, 99}, 220},  // a duplicate counts twice, an
                                                  // unknown id not at all
        {Rarity::Epic, 2, 1, {}, 1050},
        {Rarity::Legendary, 1, 1, {1}, 1240},
    };
    HeroController* hero = MakeHeroTemplate(7);
    for (const Case& c : cases) {
        // The data reaches its rarity through ID 7, so changing the template is enough to change
        // the result.
        hero->m_rarity = c.rarity;
        HeroData data;
        data.ID = 7;
        data.Level = c.level;
        data.UpgradeLevel = c.upgrades;
        if (!c.items.empty()) {
            data.SetItemsData(c.items);
        }
        EXPECT_EQ(data.GetPower(), c.power) << "level " << c.level << " upgrades " << c.upgrades;
    }
}

TEST_F(HeroDataTest, EquippingFillsFreeSlotsThenReplacesTheChosenOrLastItemOfTheType) {
    catalog.AddItem(10, Type::Implant);
    catalog.AddItem(11, Type::Implant);
    catalog.AddItem(12, Type::Implant);
    catalog.AddItem(13, Type::Implant);
    catalog.AddItem(20, Type::WeaponEnhancement);
    catalog.AddItem(30, Type::BattleModule);
    HeroController* hero = MakeHeroTemplate(3);
    hero->m_itemSlots = {Type::Implant, Type::WeaponEnhancement, Type::Implant};
    HeroData data;
    data.ID = 3;

    data.EquipItem(*catalog.items[20], -1);
    data.EquipItem(*catalog.items[10], -1);
    data.EquipItem(*catalog.items[11], 999);  // not equipped: a free slot is used
    // The list keeps the order of equipping, not the order of the slots; the slots only limit how
    // many items of each type fit.
    EXPECT_THAT(data.EquippedItems(), ElementsAre(20, 10, 11));

    data.EquipItem(*catalog.items[12], -1);  // both implant slots taken: the second one found goes
    EXPECT_THAT(data.EquippedItems(), ElementsAre(20, 10, 12));
    // The profile counts net moves from zero: an item that is worn stands at -1, and one that came
    // back stands at 0.
    EXPECT_EQ(profile.inventory[11], 0) << "the replaced implant went out and came back";
    EXPECT_EQ(profile.inventory[12], -1);

    data.EquipItem(*catalog.items[13], 10);  // the chosen one goes instead
    // The replaced item is taken out and the new one goes to the end, so 12 moves up a place.
    EXPECT_THAT(data.EquippedItems(), ElementsAre(20, 12, 13));
    EXPECT_EQ(profile.inventory[10], 0);
    EXPECT_EQ(profile.inventory[12], -1);
    EXPECT_EQ(profile.inventory[13], -1) << "the new one leaves the inventory";
    // One check for each of the five successful changes; the refused calls below add none.
    EXPECT_EQ(profile.achievementChecks, 5);

    data.EquipItem(*catalog.items[30], -1);  // no slot of that type
    data.RemoveItem(77);                     // not equipped
    EXPECT_THAT(data.EquippedItems(), ElementsAre(20, 12, 13));
    // Looking with count shows that no move was recorded at all, whereas indexing would create the
    // entry.
    EXPECT_EQ(profile.inventory.count(30), 0u);
    EXPECT_EQ(profile.inventory.count(77), 0u);
    EXPECT_EQ(profile.achievementChecks, 5);
}

}  // namespace
}  // namespace battle_testing
