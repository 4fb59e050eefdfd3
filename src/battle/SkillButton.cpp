/*
 * Paints one skill's current state onto the button's widgets, passing over any widget whose handle
 * gives null.
 */
#include "battle/SkillButton.h"

#include <string>

#include "battle/Skill.h"

void SkillButton::SetSkillState(const Skill& skill) {
    // Only passive skills can be spent: an active one off cooldown shows "0" without the overlay,
    // even with no firings.
    const bool spent = skill.IsPassive() && skill.TriggerCount() <= 0;
    if (engine::Text* label = m_cdLabel.Get()) {
        label->text = spent ? std::string() : std::to_string(skill.GetCurrentCD());
    }
    if (engine::GameObject* overlay = m_cdImage.Get()) {
        overlay->SetActive(skill.GetCurrentCD() > 0 || spent);
    }
    if (engine::Image* icon = m_icon.Get()) {
        icon->sprite = skill.GetIcon();
    }
    if (engine::Button* button = m_btn.Get()) {
        button->interactable = skill.GetCurrentCD() <= 0 && !skill.IsPassive();
    }
    if (engine::GameObject* mark = m_passiveIndicator.Get()) {
        mark->SetActive(skill.IsPassive());
    }
}
