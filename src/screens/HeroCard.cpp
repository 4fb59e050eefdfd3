/*
 * Holds the drawing steps for a card tied to one hero. Bind stores the hero and its record and has
 * the profile load the hero's state; DrawSkillsAndStats then copies the hero's skills, sets their
 * levels, and works out the base and bonus stats for the two texts. The skill copies, their levels
 * and the buttons share one index, which ShowSkillInfo also takes.
 */
#include "screens/HeroCard.h"

#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenHelpers.h"

void HeroCard::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_levelLabel", m_levelLabel);
    v.Field("m_heroTitle", m_heroTitle);
    v.Field("m_statsPartOne", m_statsPartOne);
    v.Field("m_statsPartTwo", m_statsPartTwo);
    v.Field("m_heroIcon", m_heroIcon);
    v.Field("m_rarityFrame", m_rarityFrame);
    v.Field("m_skillsButtons", m_skillsButtons);
}

void HeroCard::Bind(HeroController& hero, std::shared_ptr<HeroData> data) {
    m_hero = engine::Handle<HeroController>(&hero);
    m_heroData = std::move(data);
    if (PlayerProfile* profile = PlayerProfile::instance.Get()) {
        profile->LoadHeroState(hero);
    }
    if (engine::Image* icon = m_heroIcon.Get()) {
        icon->sprite = hero.Avatar();
    }
    if (engine::Image* frame = m_rarityFrame.Get()) {
        frame->color = screens::RarityColor(static_cast<int>(hero.Rarity()));
    }
    // The skill copies are made by the first redraw.
}

void HeroCard::MakeSkillCopies() {
    for (const auto& copy : m_skills) {
        // The copies belong to this card, so the previous set is destroyed before its handles are
        // dropped.
        engine::Object::Destroy(copy);
    }
    m_skills.clear();
    const HeroController* hero = m_hero.Get();
    if (hero == nullptr) {
        return;
    }
    for (const auto& skill : hero->m_skills) {
        if (!skill) {
            continue;
        }
        engine::Handle<engine::GameObject> copy = engine::Instantiate(&skill->GetGameObject(), &GetGameObject());
        // A failed copy still takes a place as an empty handle, so the skills after it keep their
        // index.
        m_skills.emplace_back(copy ? copy->GetComponent<Skill>() : nullptr);
    }
}

void HeroCard::DrawSkillsAndStats() {
    HeroController* hero = m_hero.Get();
    if (hero == nullptr || !m_heroData) {
        return;
    }
    // All buttons are hidden first, so a hero with fewer skills leaves none showing from the last
    // draw.
    for (const auto& button : m_skillsButtons) {
        if (button) {
            button->GetGameObject().SetActive(false);
        }
    }
    // A skill's level growth applies to the values it has: fresh copies of
    // the templates take the record's levels once, so a redraw after an
    // upgrade does not grow them twice.
    MakeSkillCopies();
    for (std::size_t k = 0; k < m_skills.size(); ++k) {
        Skill* skill = m_skills[k].Get();
        if (skill == nullptr) {
            continue;
        }
        // A skill the record has no level for counts as level 1: with levels {3, 2} and three
        // skills, the third is drawn at 1.
        const int level = k < m_heroData->SkillLevels.size() ? m_heroData->SkillLevels[k] : 1;
        skill->SetSkillLevel(level);
        if (k < m_skillsButtons.size() && m_skillsButtons[k]) {
            m_skillsButtons[k]->GetGameObject().SetActive(true);
            m_skillsButtons[k]->SetSkillState(*skill);
        }
    }
    m_base = BaseStats(*hero);
    m_bonus = LevelAndItemBonuses(*hero, *m_heroData);
    const HeroStatTexts texts = FormatHeroStats(m_base, m_bonus);
    screens::SetText(m_statsPartOne, texts.partOne);
    screens::SetText(m_statsPartTwo, texts.partTwo);
}

void HeroCard::ShowSkillInfo(int idx) {
    // The list is empty until the first redraw, so before that every index returns here, without
    // the sound.
    if (idx < 0 || idx >= static_cast<int>(m_skills.size())) {
        return;
    }
    const Skill* skill = m_skills[static_cast<std::size_t>(idx)].Get();
    if (skill != nullptr && GameController::instance != nullptr) {
        GameController::instance->ShowSkillInfo(*skill);
    }
    screens::PlayUiSound(SoundType::UI_Button);
}
