#include "screens/ArenaScreen.h"

#include "flow/Shown.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/PlayerProfile.h"
#include "screens/PlayerSlot.h"

void ArenaScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_playerSlotPrefab", m_playerSlotPrefab);
    v.Field("m_loadingIcon", m_loadingIcon);
    v.Field("m_ratingLabel", m_ratingLabel);
    v.Field("m_noOpponentsPanel", m_noOpponentsPanel);
    v.Field("m_firstRowPosition", m_firstRowPosition);
    v.Field("m_rowPitch", m_rowPitch);
    v.Field("m_contentBaseHeight", m_contentBaseHeight);
    v.Field("m_contentRowHeight", m_contentRowHeight);
}

void ArenaScreen::LoadingStarted() {
    SetShown(m_noOpponentsPanel, false);
    SetShown(m_loadingIcon, true);
}

void ArenaScreen::ClearSlots() {
    for (const auto& slot : m_slots) {
        if (engine::GameObject* row = slot.Get()) {
            Destroy(row);
        }
    }
    m_slots.clear();
}

void ArenaScreen::ShowOwnRating() {
    if (engine::Text* label = m_ratingLabel.Get()) {
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        label->text = std::to_string(profile != nullptr ? profile->ArenaRating() : 0);
    }
}

void ArenaScreen::SetInfo(const std::vector<OpponentData>& opponents) {
    ShowOwnRating();
    ClearSlots();
    SetShown(m_loadingIcon, false);
    SetShown(m_noOpponentsPanel, false);
    engine::GameObject* content = m_scrollContent.Get();
    if (content == nullptr || !m_playerSlotPrefab) {
        return;
    }
    for (std::size_t i = 0; i < opponents.size(); ++i) {
        engine::Handle<engine::GameObject> row = engine::Instantiate(m_playerSlotPrefab.Get(), content);
        if (!row) {
            continue;
        }
        if (auto* rect = row->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = m_firstRowPosition - glm::vec2(0.0f, m_rowPitch * static_cast<float>(i));
        }
        if (auto* slot = row->GetComponent<PlayerSlot>()) {
            slot->SetInfo(opponents[i]);
        }
        m_slots.push_back(row);
    }
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        rect->sizeDelta.y = m_contentBaseHeight + m_contentRowHeight * static_cast<float>(m_slots.size());
    }
}

void ArenaScreen::ShowNoOpponents() {
    ShowOwnRating();
    ClearSlots();
    SetShown(m_loadingIcon, false);
    SetShown(m_noOpponentsPanel, true);
}
