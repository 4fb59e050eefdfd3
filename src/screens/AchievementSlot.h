#pragma once
// One achievement row: title, description, points, a lock over what is not
// yet achieved, and the progress towards it.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class AchievementSlot : public engine::Component {
public:
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_desc;
    engine::Handle<engine::Text> m_pointsLabel;
    engine::Handle<engine::GameObject> m_lockPanel;
    engine::Handle<engine::Slider> m_progressBar;

    // `progress`: the game service's completion; a completed one shows a full bar.
    void SetInfo(const std::string& title, const std::string& desc, int points, bool locked, float progress);

    void VisitFields(engine::FieldVisitor& v) override;
};
