/*
 * Shows a hero that is not owned yet and handles its purchase. UpdateInfo picks the button from
 * the hero's unlock type and stores the price it shows, which BuyHero then checks and charges.
 * Taps on the dimmed buy button also reach BuyHero, where they end in the refusal message. After a
 * purchase the stored callback runs.
 */
#include "screens/HeroPurchaseCell.h"

#include <string>

#include "flow/GameController.h"
#include "platform/engine/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenHelpers.h"

void HeroPurchaseCell::VisitFields(engine::FieldVisitor& v) {
    HeroCard::VisitFields(v);
    v.Field("m_purchaseCostLabel", m_purchaseCostLabel);
    v.Field("m_buyButton", m_buyButton);
    v.Field("m_createButton", m_createButton);
}

void HeroPurchaseCell::SetHeroInfo(HeroController& hero, std::shared_ptr<HeroData> data,
                                   std::function<void()> callback) {
    if (!data) {
        return;
    }
    m_callback = std::move(callback);
    Bind(hero, std::move(data));
    UpdateInfo();
}

void HeroPurchaseCell::UpdateInfo() {
    const HeroController* hero = m_hero.Get();
    if (hero == nullptr || !m_heroData) {
        return;
    }
    screens::SetText(m_levelLabel, "lvl " + std::to_string(m_heroData->Level));
    screens::SetText(m_heroTitle, hero->Title());
    // Kept so that the price charged is the one on the label.
    m_purchaseCost = hero->Cost();
    screens::SetText(m_purchaseCostLabel, std::to_string(m_purchaseCost));
    const bool purchase = hero->HeroUnlockType() == HeroController::UnlockType::Purchase;
    if (engine::GameObject* buy = m_buyButton.Get()) {
        buy->SetActive(purchase);
        // HIRE looks as usable as it is; a tap on it dimmed says why.
        if (auto* button = buy->GetComponent<engine::Button>()) {
            const PlayerProfile* profile = PlayerProfile::instance.Get();
            button->interactable = profile != nullptr && profile->Money() >= m_purchaseCost;
            // UpdateInfo runs more than once on a card, for instance after a purchase; without
            // this flag each run would add another listener and one refused tap would call BuyHero
            // several times.
            if (!m_refusalBound) {
                button->onRefused.AddListener(this, [this] { BuyHero(); });
                m_refusalBound = true;
            }
        }
    }
    if (engine::GameObject* create = m_createButton.Get()) {
        // A hero with any other unlock type shows neither button.
        create->SetActive(hero->HeroUnlockType() == HeroController::UnlockType::Craft);
    }
    DrawSkillsAndStats();
}

void HeroPurchaseCell::BuyHero() {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    const HeroController* hero = m_hero.Get();
    if (profile == nullptr || hero == nullptr || !m_heroData) {
        return;
    }
    // Only heroes sold for credits have a buy button.
    if (hero->HeroUnlockType() != HeroController::UnlockType::Purchase) {
        return;
    }
    // With 300 credits and a price of 500 the purchase stops here, before anything has changed.
    if (profile->Money() < m_purchaseCost) {
        screens::TellRefusal("Not enough credits: hiring costs " + std::to_string(m_purchaseCost) + ".");
        return;
    }
    const int id = hero->ID();
    // Credits and roster change first, then both are saved in one call, so the saved profile holds
    // the payment together with the hero.
    profile->SetMoney(profile->Money() - m_purchaseCost);
    profile->MoneySpendEvent(m_purchaseCost, "hero_" + std::to_string(id));
    profile->UnlockHero(id);
    profile->SaveProfile({SaveMode::Money, SaveMode::Heroes});
    // The rebuild destroys this card at the end of the frame; keep the
    // callback alive while it runs.
    const std::function<void()> callback = m_callback;
    if (callback) {
        callback();
    }
    UpdateInfo();
}

// Only leads to the craft screen; no credits are spent here.
void HeroPurchaseCell::CraftHero() {
    if (GameController* game = GameController::instance) {
        game->OpenCraftScreen();
        game->CloseHeroesScreen();
    }
}
