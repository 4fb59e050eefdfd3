/*
 * Builds a vertical list of purchase cards for the heroes whose profile record is locked.
 * RefreshInfo does all the work, on enable and again through the callback handed to the cards, and
 * m_slots holds the cards of the current build.
 */
#include "screens/TavernScreen.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/HeroPurchaseCell.h"
#include "screens/ScreenHelpers.h"

void TavernScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_heroSlotPrefab", m_heroSlotPrefab);
    v.Field("m_emptyLabel", m_emptyLabel);
}

void TavernScreen::OnEnable() {
    RefreshInfo();
}

void TavernScreen::RefreshInfo() {
    // The old cards go before the checks, so a missing game, profile or content object does not
    // leave stale cards on show.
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
        if (!record->Locked) {
            continue;
        }
        engine::Handle<engine::GameObject> card = engine::Instantiate(m_heroSlotPrefab, content);
        if (!card) {
            continue;
        }
        // Counting the cards made so far keeps the column free of gaps: they stand at y -200,
        // -720, -1240.
        const auto k = static_cast<float>(m_slots.size());
        screens::PlaceCell(*card, 130.0f, -200.0f - 520.0f * k);
        record->SetSkillsCount(static_cast<int>(hero->m_skills.size()));
        if (auto* cell = card->GetComponent<HeroPurchaseCell>()) {
            cell->SetHeroInfo(*hero, record, refresh);
        }
        m_slots.push_back(card);
    }
    // The larger of two heights wins; for two cards the first is 450 + 900 = 1350.
    screens::SetContentHeight(content, std::max(450.0f + 450.0f * static_cast<float>(m_slots.size()),
                                                screens::HeroCardsHeight(m_slots.size())));
    if (engine::GameObject* empty = m_emptyLabel.Get()) {
        empty->SetActive(m_slots.empty());
    }
}
