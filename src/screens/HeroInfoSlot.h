#pragma once
// The small hero slot: a hero's avatar on its rarity colour with a level
// line. Level cards show enemies with it; the squad screen lists the heroes
// that can join the squad, and a tap on one adds it.

#include <memory>

#include "battle/HeroController.h"
#include "battle/HeroData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"

// The screen a slot's tap adds a hero to (the squad screen implements it).
class SquadMemberPicker {
public:
    virtual ~SquadMemberPicker() = default;
    virtual void AddSquadMember(int id) = 0;
};

class HeroInfoSlot : public engine::Component {
public:
    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Image> m_bg;
    engine::Handle<engine::Text> m_levelLabel;
    // The hero template shown (named as the content names it).
    engine::Handle<HeroController> m_heroData;

    // An enemy of a battle room: "lvl " + the scaled level, or the
    // template's base level when the scaled level is not above 0.
    void SetHeroInfo(HeroController& hero, int scaledLevel);
    // A hero of the player: "lvl " + the record's level; the template is
    // looked up by the record's id (nothing is drawn when it is unknown).
    void SetHeroInfo(const HeroData& data);
    // Adds the slot's hero to the squad picker among the slot's parents.
    void SelectHero();
    HeroController* Hero() const { return m_heroData.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowHero(HeroController& hero);
};
