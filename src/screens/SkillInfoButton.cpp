/*
 * Copies a skill's icon and level into the button's widgets, skipping either one whose handle is
 * empty.
 */
#include "screens/SkillInfoButton.h"

#include <string>

#include "battle/Skill.h"

void SkillInfoButton::SetSkillState(const Skill& skill) {
    if (engine::Image* icon = m_icon.Get()) {
        icon->sprite = skill.GetIcon();
    }
    if (engine::Text* label = m_levelLabel.Get()) {
        label->text = "lvl " + std::to_string(skill.SkillLevel());
    }
}
