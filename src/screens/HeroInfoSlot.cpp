/*
 * Fills a slot with a hero's level, rarity colour and avatar, and passes a tap on to the squad
 * picker. Both SetHeroInfo overloads end in ShowHero, which remembers the template that SelectHero
 * later reads, so a slot that was never filled ignores taps.
 */
#include "screens/HeroInfoSlot.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "screens/ScreenHelpers.h"

void HeroInfoSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_icon", m_icon);
    v.Field("m_bg", m_bg);
    v.Field("m_levelLabel", m_levelLabel);
    v.Field("m_heroData", m_heroData);
}

void HeroInfoSlot::SetHeroInfo(HeroController& hero, int scaledLevel) {
    screens::SetText(m_levelLabel, "lvl " + std::to_string(scaledLevel > 0 ? scaledLevel : hero.BaseLevel()));
    ShowHero(hero);
}

void HeroInfoSlot::SetHeroInfo(const HeroData& data) {
    screens::SetText(m_levelLabel, "lvl " + std::to_string(data.Level));
    HeroController* hero = GameLinks::Catalog().GetHeroByID(data.ID);
    if (hero != nullptr) {
        ShowHero(*hero);
    }
}

void HeroInfoSlot::ShowHero(HeroController& hero) {
    if (engine::Image* bg = m_bg.Get()) {
        bg->color = screens::RarityColor(static_cast<int>(hero.Rarity()));
    }
    if (engine::Image* icon = m_icon.Get()) {
        icon->sprite = hero.Avatar();
    }
    // Set even when the slot has no icon or background, so the tap does not depend on the images.
    m_heroData = engine::Handle<HeroController>(&hero);
}

void HeroInfoSlot::SelectHero() {
    const HeroController* hero = m_heroData.Get();
    if (hero == nullptr) {
        return;
    }
    // The search starts at the slot's own object and climbs; the first picker found takes the
    // hero, so nested pickers never add it twice.
    for (engine::GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            if (auto* picker = dynamic_cast<SquadMemberPicker*>(component.get())) {
                picker->AddSquadMember(hero->ID());
                return;
            }
        }
    }
}
