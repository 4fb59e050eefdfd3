#pragma once
// A skill's icon with its level on a hero card; tapping it shows the skill's
// description (the card binds the tap).

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

class Skill;

class SkillInfoButton : public engine::Component {
public:
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Text> m_levelLabel;  // optional

    // Icon = the skill's icon; the level label reads "lvl " and the skill's level.
    void SetSkillState(const Skill& skill);
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_icon", m_icon);
        v.Field("m_levelLabel", m_levelLabel);
    }
};
