// The workbench: the order of its rows, the counts on a recipe, every step
// of a craft, and a made hero's row that cannot make it twice.

#include "screens/CraftScreen.h"
#include "screens/CraftSlot.h"
#include "screens/ItemInfoCell.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using namespace screens_testing;

class CraftTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadAccount();
    }
    std::vector<CraftSlot*> Rows() {
        return Cells<CraftSlot>(Screen<CraftScreen>(game->Screens().m_craftScreen)->Slots());
    }
    CraftSlot* Row(int recipe) {
        for (CraftSlot* row : Rows()) {
            if (row->Scheme()->ID() == recipe) {
                return row;
            }
        }
        return nullptr;
    }
};

TEST_F(CraftTest, RowsAreCheapestFirstAndThreeOfFiveIsShownInRedAndCraftsNothing) {
    profile->AddItemToInventory(Resource, 3);
    profile->SetMoney(10000);
    game->OpenCraftScreen();
    std::vector<int> order;
    for (CraftSlot* row : Rows()) {
        order.push_back(row->Scheme()->ID());
    }
    EXPECT_EQ(order, std::vector<int>({FreeRecipe, HeroRecipe, CostlyRecipe}));
    CraftSlot* costly = Row(CostlyRecipe);
    ASSERT_EQ(costly->ResourceCells().size(), 1u);
    const auto* cell = costly->ResourceCells()[0]->GetComponent<ItemInfoCell>();
    EXPECT_EQ(cell->m_amountLabel->text, "3/5");
    EXPECT_EQ(cell->m_amountLabel->color, CraftSlot::Missing);
    EXPECT_FALSE(costly->EnoughResources());
    costly->CreateItem();
    EXPECT_EQ(profile->Money(), 10000);
    EXPECT_EQ(profile->GetInventoryItemCount(Resource), 3);
    EXPECT_EQ(profile->GetInventoryItemCount(Implant), 0);
}

TEST_F(CraftTest, ACraftTakesResourcesAndCreditsAndAddsOneUnitWhileARecipeWithoutResourcesIsRefusedOnlyByCredits) {
    profile->AddItemToInventory(Resource, 7);
    profile->SetMoney(249);
    game->OpenCraftScreen();
    Row(FreeRecipe)->CreateItem();
    Row(CostlyRecipe)->CreateItem();  // 249 after the first: too few for 200 + 50
    EXPECT_EQ(profile->Money(), 199);
    EXPECT_EQ(profile->GetInventoryItemCount(ArmorA), 1);
    EXPECT_EQ(profile->GetInventoryItemCount(Resource), 7);

    profile->SetMoney(49);
    Row(FreeRecipe)->CreateItem();
    EXPECT_EQ(profile->GetInventoryItemCount(ArmorA), 1);
    EXPECT_EQ(profile->Money(), 49);

    profile->SetMoney(200);
    CraftSlot* costly = Row(CostlyRecipe);
    costly->CreateItem();
    EXPECT_EQ(profile->Money(), 0);
    EXPECT_EQ(profile->GetInventoryItemCount(Resource), 2);
    EXPECT_EQ(profile->GetInventoryItemCount(Implant), 1);
    EXPECT_EQ(costly->ResourceCells()[0]->GetComponent<ItemInfoCell>()->m_amountLabel->text, "2/5");
    Settle();
    EXPECT_EQ(Stored(*profile, "currency"), 0);
    EXPECT_EQ(Stored(*profile, "InventoryData")["items"],
              nlohmann::json::parse(R"([{"itemID":14,"amount":2},{"itemID":10,"amount":1},{"itemID":13,"amount":1}])"));
}

// CREATE is dimmed while its row lacks resources or credits, and a tap on
// it then says which; with both at hand it is usable.
TEST_F(CraftTest, CreateIsDimmedWithoutResourcesOrCreditsAndATapSaysWhich) {
    const struct {
        const char* what;
        int resources;
        int money;
        const char* told;  // "" when CREATE is usable
    } cases[] = {
        {"resources missing", 3, 10000, "Not enough resources: the red counts are still missing."},
        {"credits missing", 5, 199, "Not enough credits: making it costs 200."},
        {"both at hand", 5, 200, ""},
    };
    for (const auto& c : cases) {
        profile->RemoveItemFromInventory(Resource, profile->GetInventoryItemCount(Resource));
        profile->AddItemToInventory(Resource, c.resources);
        profile->SetMoney(c.money);
        game->CloseCraftScreen();
        game->OpenCraftScreen();
        game->HideInfoPopup();
        auto* create = Row(CostlyRecipe)->m_createButton->GetComponent<engine::Button>();
        EXPECT_EQ(create->interactable, std::string(c.told).empty()) << c.what;
        if (!create->interactable) {
            create->onRefused.Invoke();
            EXPECT_EQ(ToldLine(), c.told) << c.what;
            EXPECT_EQ(profile->Money(), c.money) << c.what;
            EXPECT_EQ(profile->GetInventoryItemCount(Implant), 0) << c.what;
        }
    }
}

TEST_F(CraftTest, ACraftedHerosRowCannotMakeItAgainAndLeavesTheListWhenShownNext) {
    profile->AddItemToInventory(Resource, 4);
    profile->SetMoney(1000);
    game->OpenCraftScreen();
    CraftSlot* hero = Row(HeroRecipe);
    hero->CreateItem();
    EXPECT_FALSE(profile->GetHeroData(Crafted)->Locked);
    EXPECT_EQ(profile->Money(), 900);
    EXPECT_EQ(profile->GetInventoryItemCount(Resource), 2);
    EXPECT_FALSE(hero->m_createButton->GetComponent<engine::Button>()->interactable);
    hero->CreateItem();  // the resources for a second are there
    EXPECT_EQ(profile->Money(), 900);
    EXPECT_EQ(profile->GetInventoryItemCount(Resource), 2);

    game->CloseCraftScreen();
    game->OpenCraftScreen();
    EXPECT_EQ(Row(HeroRecipe), nullptr);
}

}  // namespace
