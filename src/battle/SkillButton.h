#pragma once
// A skill button of the player's turn: the skill's icon, its cooldown label
// and overlay, and a mark for passive skills.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Skill;

class SkillButton : public engine::Component {
public:
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("m_cdImage", m_cdImage);
        v.Field("m_passiveIndicator", m_passiveIndicator);
        v.Field("m_icon", m_icon);
        v.Field("m_cdLabel", m_cdLabel);
        v.Field("m_btn", m_btn);
    }

    // Shows the skill's state: it can be pressed only when it is active and
    // off cooldown; a passive skill with no firings left looks spent.
    void SetSkillState(const Skill& skill);

    engine::Handle<engine::GameObject> m_cdImage;
    engine::Handle<engine::GameObject> m_passiveIndicator;
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Text> m_cdLabel;
    engine::Handle<engine::Button> m_btn;
};
