#pragma once
// The card of a hero the player does not own yet (tavern and heroes
// screen): the hero as a hero card shows it, with a buy button and price
// for heroes sold for credits, or a create button that leads to crafting
// for heroes made from a recipe.

#include <functional>
#include <memory>

#include "screens/HeroCard.h"

class HeroPurchaseCell : public HeroCard {
public:
    engine::Handle<engine::Text> m_purchaseCostLabel;
    engine::Handle<engine::GameObject> m_buyButton;
    engine::Handle<engine::GameObject> m_createButton;

    // Null data leaves the card untouched. `callback` runs after a purchase
    // (the owning screen's rebuild).
    void SetHeroInfo(HeroController& hero, std::shared_ptr<HeroData> data, std::function<void()> callback);
    void BuyHero();
    void CraftHero();
    int PurchaseCost() const { return m_purchaseCost; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void UpdateInfo();

    int m_purchaseCost = 0;
    bool m_refusalBound = false;  // the buy button's refused taps reach BuyHero
    std::function<void()> m_callback;
};
