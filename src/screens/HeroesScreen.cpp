/*
 * Rebuilds the hero list from scratch on every refresh: old cards are destroyed, then each catalog
 * hero gets a card whose kind depends on whether the profile's record is locked. Purchase cards
 * receive a callback that redraws this screen, so a hired hero comes back as an owned one.
 */
#include "screens/HeroesScreen.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/HeroInfoCell.h"
#include "screens/HeroPurchaseCell.h"
#include "screens/ScreenHelpers.h"

void HeroesScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_heroSlotPrefab", m_heroSlotPrefab);
    v.Field("m_heroPurchaseSlotPrefab", m_heroPurchaseSlotPrefab);
}

void HeroesScreen::OnEnable() {
    RefreshInfo();
}

void HeroesScreen::RefreshInfo() {
    screens::DestroyAll(m_slots);
    const GameController* game = GameController::instance;
    PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* content = m_scrollContent.Get();
    if (game == nullptr || profile == nullptr || content == nullptr) {
        return;
    }
    const std::function<void()> refresh = screens::RedrawCallback(*this);
    for (const auto& heroObject : game->GetPlayerHeroes()) {
        HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
        if (hero == nullptr) {
            continue;
        }
        const std::shared_ptr<HeroData> record = profile->GetHeroData(hero->ID());
        const bool locked = record->Locked;
        engine::Handle<engine::GameObject> card =
            engine::Instantiate(locked ? m_heroPurchaseSlotPrefab : m_heroSlotPrefab, content);
        if (!card) {
            continue;
        }
        // Counts cards placed, not heroes visited, so a skipped hero leaves no gap. The first
        // three cards sit at -200, -720 and -1240.
        const auto i = static_cast<float>(m_slots.size());
        screens::PlaceCell(*card, 130.0f, -200.0f - 520.0f * i);
        // The record learns the template's skill count before a card binds and draws it.
        record->SetSkillsCount(static_cast<int>(hero->m_skills.size()));
        if (locked) {
            if (auto* cell = card->GetComponent<HeroPurchaseCell>()) {
                cell->SetHeroInfo(*hero, record, refresh);
            }
        } else if (auto* cell = card->GetComponent<HeroInfoCell>()) {
            cell->SetHeroInfo(*hero, record);
        }
        m_slots.push_back(card);
    }
    // The larger of the two heights wins; for three cards the first one is 470 + 1410 = 1880.
    screens::SetContentHeight(content, std::max(470.0f + 470.0f * static_cast<float>(m_slots.size()),
                                                screens::HeroCardsHeight(m_slots.size())));
}
