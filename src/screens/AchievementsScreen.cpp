/*
 * Rebuilds the achievement list from the player's profile whenever the component is enabled. Old
 * rows are destroyed first, then a row is instantiated for each state the profile reports and
 * filled through its AchievementSlot. m_slots holds the rows made so far, and its size drives both
 * the next row's place and the final content height.
 */
#include "screens/AchievementsScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/PlayerProfile.h"
#include "screens/AchievementSlot.h"

void AchievementsScreen::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_scrollContent", m_scrollContent);
    v.Field("m_achievementSlotPrefab", m_achievementSlotPrefab);
    v.Field("m_firstRowPosition", m_firstRowPosition);
    v.Field("m_rowPitch", m_rowPitch);
}

void AchievementsScreen::OnEnable() {
    RefreshInfo();
}

void AchievementsScreen::RefreshInfo() {
    for (const auto& slot : m_slots) {
        if (engine::GameObject* row = slot.Get()) {
            Destroy(row);
        }
    }
    // Emptied before the checks below, so a missing profile, content or prefab leaves an empty
    // list and no handles to destroyed rows.
    m_slots.clear();
    PlayerProfile* profile = PlayerProfile::instance.Get();
    engine::GameObject* content = m_scrollContent.Get();
    if (profile == nullptr || content == nullptr || !m_achievementSlotPrefab) {
        return;
    }
    for (const online::AchievementState& state : profile->AchievementsState()) {
        engine::Handle<engine::GameObject> row = engine::Instantiate(m_achievementSlotPrefab.Get(), content);
        if (!row) {
            continue;
        }
        if (auto* rect = row->GetComponent<engine::RectTransform>()) {
            // Counting the rows already made leaves no gap after a failed instantiation: with the
            // default values the rows stand at y -200, -460, -720.
            rect->anchoredPosition =
                m_firstRowPosition - glm::vec2(0.0f, m_rowPitch * static_cast<float>(m_slots.size()));
        }
        // Without a description the row falls back to the achievement's id as its title and an
        // empty text.
        const std::optional<online::AchievementDescription> desc = profile->GetAchievementDescription(state.id);
        if (auto* slot = row->GetComponent<AchievementSlot>()) {
            slot->SetInfo(desc ? desc->title : state.id, desc ? desc->description : std::string(), PointsPerAchievement,
                          !state.completed, static_cast<float>(profile->ShownAchievementPercent(state)));
        }
        m_slots.push_back(row);
    }
    profile->SaveProfile(SaveMode::AchievementScore);
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        rect->sizeDelta.y = m_rowPitch + m_rowPitch * static_cast<float>(m_slots.size());
    }
}
