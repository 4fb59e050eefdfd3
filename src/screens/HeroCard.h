#pragma once
// What a hero card and a purchase card share: the bound hero template and
// the profile's record of it, the avatar, the skill buttons with private
// copies of the template's skills, and the two stat columns.

#include <memory>
#include <vector>

#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "battle/Skill.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "screens/HeroStats.h"
#include "screens/SkillInfoButton.h"

class HeroCard : public engine::Component {
public:
    engine::Handle<engine::Text> m_levelLabel;
    engine::Handle<engine::Text> m_heroTitle;
    engine::Handle<engine::Text> m_statsPartOne;
    engine::Handle<engine::Text> m_statsPartTwo;
    engine::Handle<engine::Image> m_heroIcon;
    engine::Handle<engine::Image> m_rarityFrame;  // optional: behind the avatar, in the rarity colour
    std::vector<engine::Handle<SkillInfoButton>> m_skillsButtons;

    // The description popup of skill copy `idx`, with the button sound.
    void ShowSkillInfo(int idx);

    HeroController* Hero() const { return m_hero.Get(); }
    const std::shared_ptr<HeroData>& Data() const { return m_heroData; }
    const HeroStatValues& BaseValues() const { return m_base; }
    const HeroStatValues& Bonuses() const { return m_bonus; }
    const std::vector<engine::Handle<Skill>>& SkillCopies() const { return m_skills; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // Stores both, binds the template to the record, shows the avatar.
    void Bind(HeroController& hero, std::shared_ptr<HeroData> data);
    // Redraw steps shared by both cards: the skill buttons at the record's
    // skill levels, the nine stats and both stat texts.
    void DrawSkillsAndStats();

    engine::Handle<HeroController> m_hero;
    std::shared_ptr<HeroData> m_heroData;
    std::vector<engine::Handle<Skill>> m_skills;
    HeroStatValues m_base;
    HeroStatValues m_bonus;

private:
    void MakeSkillCopies();
};
