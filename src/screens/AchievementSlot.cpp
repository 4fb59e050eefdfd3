/*
 * Writes one achievement's data into the row's labels, bar and lock. Each part is looked up on its
 * own, so a row lacking one still shows the rest.
 */
#include "screens/AchievementSlot.h"

#include "platform/engine/GameObject.h"

void AchievementSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_title", m_title);
    v.Field("m_desc", m_desc);
    v.Field("m_pointsLabel", m_pointsLabel);
    v.Field("m_lockPanel", m_lockPanel);
    v.Field("m_progressBar", m_progressBar);
}

void AchievementSlot::SetInfo(const std::string& title, const std::string& desc, int points, bool locked,
                              float progress) {
    if (engine::Text* t = m_title.Get()) {
        t->text = title;
    }
    if (engine::Text* d = m_desc.Get()) {
        d->text = desc;
    }
    if (engine::Text* p = m_pointsLabel.Get()) {
        p->text = std::to_string(points);
    }
    // With a maximum of 100 and a progress of 40, a locked row stands at 40 and an unlocked one at
    // 100, whatever progress was passed.
    if (engine::Slider* bar = m_progressBar.Get()) {
        // The bar's range is the service's: full is its maximum.
        bar->SetValueWithoutNotify(locked ? progress : bar->maxValue);
    }
    if (engine::GameObject* lock = m_lockPanel.Get()) {
        lock->SetActive(locked);
    }
}
