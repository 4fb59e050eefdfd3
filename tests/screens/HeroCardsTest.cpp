// The heroes screen's cards and the tavern: upgrade prices at the edges of
// single precision, buying an upgrade or a hero for credits, the stats and
// the roster's order.

#include <gmock/gmock.h>

#include "screens/HeroInfoCell.h"
#include "screens/HeroPurchaseCell.h"
#include "screens/HeroesScreen.h"
#include "screens/TavernScreen.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using namespace screens_testing;

// The modifier scales the whole price: at coefficient 1, level 0 costs 500, 1.5 makes it 750 and
// 0.8 makes it 400. The coefficient mostly steepens the growth: going from 1 to 2 lifts level 0
// from 500 to 600 but level 4 from 17247 to 28555. Prices are compared exactly, so reordering the
// arithmetic or widening its type can move one by a credit.
TEST(UpgradePrice, FollowsTheRarityCoefficientAndTheBalanceModifierInSinglePrecision) {
    const struct {
        float costMod;
        float rarityCoef;
        int prices[5];  // upgrade levels 0..4
    } cases[] = {
        {1.0f, 1.0f, {500, 2298, 5606, 10557, 17247}},  {1.0f, 1.2f, {520, 2457, 6092, 11605, 19130}},
        {1.0f, 1.5f, {550, 2709, 6883, 13339, 22285}},  {1.0f, 2.0f, {600, 3167, 8380, 16715, 28555}},
        {1.5f, 1.0f, {750, 3447, 8409, 15836, 25871}},  {1.5f, 1.2f, {780, 3686, 9138, 17408, 28695}},
        {1.5f, 2.0f, {900, 4751, 12570, 25073, 42833}}, {0.8f, 1.0f, {400, 1839, 4485, 8446, 13798}},
        {0.8f, 1.2f, {416, 1966, 4874, 9284, 15304}},   {0.8f, 2.0f, {480, 2534, 6704, 13372, 22844}},
    };
    for (const auto& c : cases) {
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(HeroInfoCell::UpgradePrice(c.costMod, c.rarityCoef, level), c.prices[level])
                << "mod " << c.costMod << ", coefficient " << c.rarityCoef << ", level " << level;
        }
    }
}

class HeroCardsTest : public ScreenTest {
protected:
    // The index counts all cards of the heroes screen, purchase cards included. The result is null
    // where a purchase card stands, and an index past the end throws. Call it after opening the
    // screen, and again after reopening it.
    HeroInfoCell* OwnedCard(int index) {
        return Cells<HeroInfoCell>(Screen<HeroesScreen>(game->Screens().m_heroesScreen)->Slots()).at(index);
    }
};

TEST_F(HeroCardsTest, TheRosterShowsOwnedHeroesAsHeroCardsAndTheOthersAsPurchaseCardsInCatalogOrder) {
    LoadAccount();
    // Unlocking only the middle hero tells catalog order apart from a list that puts owned heroes
    // first.
    profile->UnlockHero(Rare);
    game->OpenHeroesScreen();
    const auto& slots = Screen<HeroesScreen>(game->Screens().m_heroesScreen)->Slots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_NE(slots[0]->GetComponent<HeroPurchaseCell>(), nullptr);
    EXPECT_NE(slots[1]->GetComponent<HeroInfoCell>(), nullptr);
    EXPECT_NE(slots[2]->GetComponent<HeroPurchaseCell>(), nullptr);
    const auto* rect = slots[2]->GetComponent<engine::RectTransform>();
    // Cards run downward from -200 in steps of 520, so the third lies at -1240.
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(130.0f, -200.0f - 520.0f * 2.0f));
    // The scrolled content grows by 470 per card on top of a fixed 470: 1880 for three cards.
    EXPECT_EQ(game->Screens()
                  .m_heroesScreen->FindChild("Panel/Scroll/Content")
                  ->GetComponent<engine::RectTransform>()
                  ->sizeDelta.y,
              470.0f + 470.0f * 3.0f);
}

TEST_F(HeroCardsTest, AnUpgradeNeedsTheWholePriceAndRaisesAnUpgradableSkill) {
    LoadAccount();
    profile->UnlockHero(Common);
    // One credit short of the first price.
    profile->SetMoney(499);
    game->OpenHeroesScreen();
    HeroInfoCell* card = OwnedCard(0);
    ASSERT_EQ(card->UpgradeCost(), 500);
    card->UpgradeHero();
    // This is the live record, not a copy: the checks after the second upgrade read the new values
    // through it.
    const auto record = profile->GetHeroData(Common);
    EXPECT_EQ(profile->Money(), 499);
    EXPECT_EQ(record->UpgradeLevel, 0);
    EXPECT_EQ(record->SkillLevels, std::vector<int>({1, 1}));

    profile->SetMoney(500);
    card->UpgradeHero();
    EXPECT_EQ(profile->Money(), 0);
    EXPECT_EQ(record->UpgradeLevel, 1);
    EXPECT_EQ(record->SkillLevels, std::vector<int>({2, 1}));  // only the first can grow
    // The price of level 1 at modifier 1 and coefficient 1, as in the table above.
    EXPECT_EQ(card->UpgradeCost(), 2298);
    // The card's own skill copies must follow the record without the screen being reopened.
    EXPECT_EQ(card->SkillCopies().at(0)->SkillLevel(), 2);
    // The checks above read memory; the ones below read what was stored.
    Settle();
    EXPECT_EQ(Stored(*profile, "currency"), 0);
    EXPECT_EQ(Stored(*profile, "HeroesData")["heroesData"][0]["UpgradeLevel"], 1);
}

TEST_F(HeroCardsTest, TheFifthUpgradeLightsTheLastStarAndHidesTheButtonAndAMaxedSkillBlocksUpgrades) {
    LoadAccount();
    profile->UnlockHero(Common);
    const auto record = profile->GetHeroData(Common);
    record->UpgradeLevel = 4;
    // The first skill may reach 3, so at 2 it still leaves room for this upgrade.
    record->SkillLevels = {2, 1};
    profile->SetMoney(100000);
    game->OpenHeroesScreen();
    HeroInfoCell* card = OwnedCard(0);
    // Counts afresh on each call, so it can be used before and after the upgrade.
    const auto litStars = [&] {
        int lit = 0;
        for (const auto& star : card->m_stars) {
            lit += star->ActiveSelf() ? 1 : 0;
        }
        return lit;
    };
    // The label lies directly on the button, so its parent is the object that gets hidden.
    engine::GameObject* button = card->m_upgradeCostLabel->GetGameObject().Parent();
    EXPECT_EQ(litStars(), 4);
    EXPECT_TRUE(button->ActiveSelf());
    card->UpgradeHero();
    EXPECT_EQ(litStars(), 5);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(profile->Money(), 100000 - 17247);

    // Every upgradable skill at its maximum: nothing is bought.
    record->UpgradeLevel = 2;
    // The first skill is at its maximum of 3 and the second cannot grow. The 82753 credits left
    // cover the 5606 for level 2, so money is not what stops the purchase.
    record->SkillLevels = {3, 1};
    // Reopening shows the edited record, and the card is looked up again afterwards.
    game->CloseHeroesScreen();
    game->OpenHeroesScreen();
    OwnedCard(0)->UpgradeHero();
    EXPECT_EQ(record->UpgradeLevel, 2);
    EXPECT_EQ(profile->Money(), 100000 - 17247);
}

TEST_F(HeroCardsTest, StatsShowLevelAndItemBonusesInGreenWithWholePercentRoundedDown) {
    LoadAccount();
    profile->UnlockHero(Common);
    const auto record = profile->GetHeroData(Common);
    record->Level = 3;
    record->EquippedItems() = {ArmorC, Implant};
    game->OpenHeroesScreen();
    HeroInfoCell* card = OwnedCard(0);
    // Health 120 + 2 levels x 15; attack 10 + 2 x 5 + the implant's 5; armor 10 % + 2 % + 25.5 % (shown 27 %).
    EXPECT_EQ(card->m_statsPartOne->text,
              "120+<color=#5FE346>30</color>\n10+<color=#5FE346>15</color>\n0+<color=#5FE346>0</color>\n"
              "10+<color=#5FE346>27%</color>\n1+<color=#5FE346>0</color>\n");
    const std::string& two = card->m_statsPartTwo->text;
    // Three line breaks make four lines, with none after the last, unlike the first part. Only the
    // shape is checked here, not the values.
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 3) << two;
    EXPECT_THAT(two, ::testing::EndsWith("%</color>"));
    // 100 per level plus the costs of ArmorC and the implant: 300 + 150 + 120 = 570.
    EXPECT_EQ(card->m_powerLabel->text, std::to_string(3 * 100 + 150 + 120));
}

// HIRE is dimmed while the credits fall short of the price, and a tap on it
// then says so; nothing is spent or unlocked.
TEST_F(HeroCardsTest, HireIsDimmedBelowThePriceAndATapSaysWhy) {
    LoadAccount();
    // Leaves the rare hero as the tavern's first card, the one priced at 1500.
    profile->UnlockHero(Common);
    profile->SetMoney(1499);
    game->OpenTavern();
    // Clears the information popup, so the line read below comes from the refused tap.
    game->HideInfoPopup();
    auto cards = Cells<HeroPurchaseCell>(Screen<TavernScreen>(game->Screens().m_tavernScreen)->Slots());
    ASSERT_FALSE(cards.empty());
    auto* hire = cards[0]->m_buyButton->GetComponent<engine::Button>();
    EXPECT_FALSE(hire->interactable);
    // Raised by hand in place of a tap on the dimmed button.
    hire->onRefused.Invoke();
    EXPECT_EQ(ToldLine(), "Not enough credits: hiring costs 1500.");
    EXPECT_EQ(profile->Money(), 1499);
    EXPECT_TRUE(profile->GetHeroData(Rare)->Locked);

    profile->SetMoney(1500);
    // The tavern is reopened to take in the new credits, and the cards are collected again.
    game->CloseTavern();
    game->OpenTavern();
    cards = Cells<HeroPurchaseCell>(Screen<TavernScreen>(game->Screens().m_tavernScreen)->Slots());
    EXPECT_TRUE(cards[0]->m_buyButton->GetComponent<engine::Button>()->interactable);
}

TEST_F(HeroCardsTest, TheTavernSellsForCreditsSendsRecipeHeroesToTheWorkbenchAndEmptiesWhenAllAreOwned) {
    LoadAccount();
    profile->UnlockHero(Common);
    profile->SetMoney(1500);
    game->OpenTavern();
    auto* tavern = Screen<TavernScreen>(game->Screens().m_tavernScreen);
    auto cards = Cells<HeroPurchaseCell>(tavern->Slots());
    // The rare hero comes first, sold for credits; the crafted one follows and offers only its
    // recipe.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0]->m_buyButton->ActiveSelf());
    EXPECT_FALSE(cards[0]->m_createButton->ActiveSelf());
    EXPECT_FALSE(cards[1]->m_buyButton->ActiveSelf());
    EXPECT_TRUE(cards[1]->m_createButton->ActiveSelf());
    // A hero not yet owned shows base health with a zero bonus.
    EXPECT_THAT(cards[1]->m_statsPartOne->text, ::testing::StartsWith("120+<color=#5FE346>0</color>\n"));

    cards[0]->BuyHero();  // exactly the price
    EXPECT_EQ(profile->Money(), 0);
    EXPECT_FALSE(profile->GetHeroData(Rare)->Locked);
    // The bought hero's card goes away without a call to RefreshInfo().
    ASSERT_EQ(tavern->Slots().size(), 1u);

    cards = Cells<HeroPurchaseCell>(tavern->Slots());
    // Opened so that the step to the workbench has a heroes screen to close, while the tavern
    // stays open.
    game->OpenHeroesScreen();
    cards[0]->CraftHero();
    EXPECT_TRUE(game->IsCraftScreenOpened());
    EXPECT_FALSE(game->IsHeroesScreenOpened());
    EXPECT_TRUE(game->Screens().IsTavernOpened());

    profile->UnlockHero(Crafted);
    // This unlock bypassed the tavern, so the list is refreshed by hand.
    tavern->RefreshInfo();
    EXPECT_TRUE(tavern->Slots().empty());
    // Without cards the content keeps a height of 450.
    EXPECT_EQ(game->Screens()
                  .m_tavernScreen->FindChild("Panel/Scroll/Content")
                  ->GetComponent<engine::RectTransform>()
                  ->sizeDelta.y,
              450.0f);
}

}  // namespace
