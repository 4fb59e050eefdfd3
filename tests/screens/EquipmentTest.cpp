// The equipment screen and the storage's chooser: slot counts, the replace
// rule, the chooser's filter and closing, and selling from the item popup.

#include "flow/popups/DescriptionPopup.h"
#include "screens/HeroEquipScreen.h"
#include "screens/InventoryScreen.h"
#include "screens/ItemInfoCell.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using namespace screens_testing;

// Every test starts signed in with a loaded account and no hero unlocked by the fixture. The tests
// put items in place directly, open a screen, and act through the same methods the cells and
// images call, then check the hero's list against the inventory.
class EquipmentTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base SetUp makes the profile and the game that the two screen lookups below read, so
        // it has to run first.
        ScreenTest::SetUp();
        LoadAccount();
        equip = Screen<HeroEquipScreen>(game->Screens().m_heroEquipScreen);
        storage = Screen<InventoryScreen>(game->Screens().m_storageScreen);
    }
    // Opens the equipment screen of `hero` as its hero card does.
    void OpenEquipment(int hero) {
        // Tests fill EquippedItems() before coming here and rely on the unlock leaving that list
        // as it is.
        profile->UnlockHero(hero);
        game->OpenHeroEquipScreen(profile->GetHeroData(hero), [this] { ++callbacks; });
    }
    // Taps the storage's cell of `item`; false when it lists none.
    bool TapCell(int item) {
        for (ItemInfoCell* cell : Cells<ItemInfoCell>(storage->Slots())) {
            // A cell without an item is passed over, not treated as a match.
            if (cell->GetItem() && cell->GetItem()->ID() == item) {
                // The same tap equips in the chooser and opens the popup in the browser. The loop
                // ends at once because choosing closes the storage the cells were collected from.
                cell->ShowDescription();
                return true;
            }
        }
        return false;
    }
    std::vector<int> Listed() {
        std::vector<int> ids;
        for (ItemInfoCell* cell : Cells<ItemInfoCell>(storage->Slots())) {
            // A cell without an item becomes -1, so it shows up in a comparison instead of
            // shortening the list.
            ids.push_back(cell->GetItem() ? cell->GetItem()->ID() : -1);
        }
        return ids;
    }

    HeroEquipScreen* equip = nullptr;
    InventoryScreen* storage = nullptr;
    int callbacks = 0;
};

TEST_F(EquipmentTest, WithTwoArmorSlotsChoosingForSlotOneReplacesItsArmorAndTheNewOneIsDrawnSecond) {
    // Written straight into the list, so the inventory holds no ArmorA yet; the one unit counted
    // below can only be the returned one.
    profile->GetHeroData(Common)->EquippedItems() = {ArmorA, ArmorB};
    profile->AddItemToInventory(ArmorC, 1);
    // Gives the chooser's filter something to leave out.
    profile->AddItemToInventory(Implant, 1);
    OpenEquipment(Common);
    EXPECT_EQ(equip->Armor1(), ArmorA);
    EXPECT_EQ(equip->Armor2(), ArmorB);

    // The index counts from zero: 0 is the slot that Armor1() reports.
    equip->OpenArmorItemsList(0);
    ASSERT_TRUE(game->Screens().IsStorageOpened());
    EXPECT_EQ(Listed(), std::vector<int>({ArmorC}));  // only armors
    ASSERT_TRUE(TapCell(ArmorC));
    EXPECT_FALSE(game->Screens().IsStorageOpened());
    // ArmorA leaves the front and ArmorC is appended: {A, B} becomes {B, C}, so ArmorB moves up to
    // the first slot.
    EXPECT_EQ(Equipped(Common), std::vector<int>({ArmorB, ArmorC}));
    EXPECT_EQ(equip->Armor1(), ArmorB);
    EXPECT_EQ(equip->Armor2(), ArmorC);
    EXPECT_EQ(profile->GetInventoryItemCount(ArmorA), 1);
    EXPECT_EQ(profile->GetInventoryItemCount(ArmorC), 0);
    Settle();
    EXPECT_EQ(Stored(*profile, "HeroesData")["heroesData"][0]["m_equippedItems"], nlohmann::json({ArmorB, ArmorC}));

    game->CloseHeroEquipScreen();
    // One call in total over opening, equipping and closing.
    EXPECT_EQ(callbacks, 1);
}

TEST_F(EquipmentTest, TheSlotCountNotTheImageDecidesAndAnEmptySecondSlotAddsASecondArmor) {
    // One armor slot: both images open the chooser; the second replaces the worn armor.
    profile->GetHeroData(Rare)->EquippedItems() = {ArmorA};
    profile->AddItemToInventory(ArmorB, 1);
    OpenEquipment(Rare);
    // Index 1 lies beyond this hero's single slot, yet ArmorA is replaced, not joined by a second
    // armor.
    equip->OpenArmorItemsList(1);
    ASSERT_TRUE(TapCell(ArmorB));
    EXPECT_EQ(Equipped(Rare), std::vector<int>({ArmorB}));
    EXPECT_EQ(profile->GetInventoryItemCount(ArmorA), 1);

    // Two slots with one armor worn, right after the hero above: slot 2 is empty and fills.
    profile->GetHeroData(Common)->EquippedItems() = {ArmorC};
    // The screen is still open for the other hero, so both armor values must be read anew.
    OpenEquipment(Common);
    EXPECT_EQ(equip->Armor1(), ArmorC);
    EXPECT_EQ(equip->Armor2(), -1);
    equip->OpenArmorItemsList(1);
    // This is the unit the first hero gave back above; no other ArmorA was added.
    ASSERT_TRUE(TapCell(ArmorA));
    EXPECT_EQ(Equipped(Common), std::vector<int>({ArmorC, ArmorA}));
}

TEST_F(EquipmentTest, AHeroWithoutTheSlotsKindOpensNoChooserAndClosingTheChooserChangesNothing) {
    // With an implant in stock, an empty inventory cannot be the reason the head chooser stays
    // shut.
    profile->AddItemToInventory(Implant, 1);
    OpenEquipment(Rare);  // armor only
    auto* weaponButton = equip->m_weaponImage1->GetGameObject().GetComponent<engine::Button>();
    EXPECT_FALSE(weaponButton->interactable);
    // Called directly, past the disabled button, so the methods themselves must refuse.
    equip->OpenWeaponItemsList(0);
    equip->OpenHeadItemsList();
    EXPECT_FALSE(game->Screens().IsStorageOpened());

    OpenEquipment(Common);
    equip->OpenHeadItemsList();
    ASSERT_TRUE(game->Screens().IsStorageOpened());
    EXPECT_EQ(Listed(), std::vector<int>({Implant}));
    game->CloseStorage();
    EXPECT_TRUE(Equipped(Common).empty());
    EXPECT_EQ(profile->GetInventoryItemCount(Implant), 1);
}

TEST_F(EquipmentTest, InTheBrowserATapShowsTheItemAndSellingTheLastUnitRemovesItsCell) {
    profile->AddItemToInventory(ArmorA, 1);
    profile->AddItemToInventory(Resource, 50);
    // Stacks hold 50, so the first 50 fill one cell and these 10 need another.
    profile->AddItemToInventory(Resource, 10);  // a second stack
    profile->SetMoney(0);
    // Opened without a hero or slot, the storage lists every kind.
    game->OpenStorage();
    EXPECT_EQ(Listed(), std::vector<int>({ArmorA, Resource, Resource}));
    ASSERT_TRUE(TapCell(ArmorA));
    ItemDescriptionPopup* popup = game->Popups().m_itemDescPopup.Get();
    ASSERT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->m_desc->text,
              "Armor Enhancement\n\n\nArmor bonus: <color=#0fff00>+5%</color>\n\nCost: <color=#ffff00>150</color>");
    popup->SellItem();
    EXPECT_EQ(profile->Money(), 150);
    EXPECT_EQ(Listed(), std::vector<int>({Resource, Resource}));
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

TEST(ItemDescription, ListsBonusesAboveZeroInTheirOrderAndRoundsPercentDown) {
    ItemData implant;
    implant.m_type = ItemData::ItemType::Implant;
    implant.m_attackBonus = 5;
    implant.m_critChanceBonus = 0.03f;
    // 0.03f lies just under 0.03. Times 100 in single precision it rounds to 3, while in double
    // precision it would be cut to 2.
    implant.m_cost = 120;
    EXPECT_EQ(ItemDescription(&implant),
              "Implant\n\nAttack bonus: <color=#0fff00>+5</color>\n\n"
              "Crit chance bonus: <color=#0fff00>+3%</color>\n\n"
              "Cost: <color=#ffff00>120</color>");
    ItemData armor;
    armor.m_type = ItemData::ItemType::ArmorEnhancement;
    // 25.5 percent, to be shown as 25.
    armor.m_armorBonus = 0.255f;
    armor.m_healthBonus = 40;
    armor.m_regenBonus = 2;
    armor.m_cost = 1;
    EXPECT_EQ(ItemDescription(&armor),
              "Armor Enhancement\n\n\nArmor bonus: <color=#0fff00>+25%</color>\n\n"
              "Health bonus: <color=#0fff00>+40</color>\n\n"
              "Regen bonus: <color=#0fff00>+2</color>\n\nCost: <color=#ffff00>1</color>");
    // A null item stands for credits and gets a heading without bonus or cost lines.
    EXPECT_EQ(ItemDescription(nullptr), "Currency\n\n");
    EXPECT_EQ(ItemTitle(nullptr), "Credits");
}

}  // namespace
