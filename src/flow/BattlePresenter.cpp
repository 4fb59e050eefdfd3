/*
 * Drives the battle's widgets through handles set in the editor, and treats an unset one as
 * nothing to show. The three floating text calls share SpawnFloatingText and differ in prefab and
 * wording. Skill buttons are matched to skills by position in the list, so the order of
 * m_skillButtons matters. The picked target is the only state that changes in the course of a
 * battle, and its arrow is switched along with it.
 */
#include "flow/BattlePresenter.h"

#include "battle/FloatingText.h"
#include "battle/HeroController.h"
#include "battle/Skill.h"
#include "battle/SkillButton.h"
#include "flow/Shown.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RenderSettings.h"

// A field left out here is not reached by any visitor, so a new editor field needs its line too.
void BattlePresenter::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_activeHeroIndicator", m_activeHeroIndicator);
    v.Field("m_floatingTextDamage", m_floatingTextDamage);
    v.Field("m_floatingTextHealing", m_floatingTextHealing);
    v.Field("m_floatingTextBuff", m_floatingTextBuff);
    v.Field("m_skillButtons", m_skillButtons);
}

void BattlePresenter::ShowActiveHeroIndicator() {
    SetShown(m_activeHeroIndicator, true);
}

void BattlePresenter::HideActiveHeroIndicator() {
    SetShown(m_activeHeroIndicator, false);
}

void BattlePresenter::FollowActingHero(const HeroController& hero) {
    if (engine::GameObject* marker = m_activeHeroIndicator.Get()) {
        const glm::vec3 at = hero.GetTransform().Position();
        const glm::vec3 own = marker->GetTransform().Position();
        // Takes x and z from the hero but keeps the marker's own height: a hero at (2, 1, 5) and a
        // marker at height 0.1 give (2, 0.1, 5).
        marker->GetTransform().SetPosition(glm::vec3(at.x, own.y, at.z));
    }
}

void BattlePresenter::ResetSkybox(const std::shared_ptr<engine::Material>& defaultSky) {
    engine::RenderSettings::SetSkybox(defaultSky);
}

// Unset buttons stay in the list as null, so that index k still means skill slot k. Callers must
// check each entry.
std::vector<engine::GameObject*> BattlePresenter::GetSkillsButtons() const {
    std::vector<engine::GameObject*> buttons;
    buttons.reserve(m_skillButtons.size());
    for (const auto& button : m_skillButtons) {
        buttons.push_back(button.Get());
    }
    return buttons;
}

// ---- floating texts ------------------------------------------------------------------

std::string BattlePresenter::DamageText(int damage, bool critical) {
    std::string text(1, '-');
    text += std::to_string(damage);
    if (critical) {
        text += '!';
    }
    return text;
}

std::string BattlePresenter::HealingText(int healing) {
    std::string text(1, '+');
    text += std::to_string(healing);
    return text;
}

// Returns null when the prefab is unset, the copy fails or the copy has no FloatingText. In the
// last case the copy still exists, just without its text set.
FloatingText* BattlePresenter::SpawnFloatingText(const engine::Handle<engine::GameObject>& prefab,
                                                 const std::string& text, glm::vec3 pos) {
    if (!prefab) {
        return nullptr;
    }
    engine::Handle<engine::GameObject> copy = engine::Instantiate(prefab, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) {
        return nullptr;
    }
    copy->GetTransform().SetPosition(pos);
    FloatingText* floating = copy->GetComponent<FloatingText>();
    if (floating != nullptr) {
        floating->SetText(text);
    }
    return floating;
}

void BattlePresenter::ShowDamageText(int damage, bool critical, glm::vec3 pos) {
    FloatingText* floating = SpawnFloatingText(m_floatingTextDamage, DamageText(damage, critical), pos);
    if (floating != nullptr && critical) {
        floating->MarkCritical();
    }
}

void BattlePresenter::ShowHealingText(int healing, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextHealing, HealingText(healing), pos);
}

void BattlePresenter::ShowBuffText(const std::string& txt, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextBuff, txt, pos);
}

// ---- skill buttons and the target ----------------------------------------------------

void BattlePresenter::ShowSkillButtons(const HeroController& hero) {
    const std::vector<engine::GameObject*> buttons = GetSkillsButtons();
    const std::vector<Skill*> skills = hero.GetSkills();
    // Stops at the shorter list. Buttons beyond the hero's skills are left as they were, so after
    // a hero with four skills, one with two needs HideSkillButtons first.
    for (std::size_t k = 0; k < skills.size() && k < buttons.size(); ++k) {
        if (engine::GameObject* button = buttons[k]) {
            button->SetActive(true);
            if (SkillButton* state = button->GetComponent<SkillButton>()) {
                state->SetSkillState(*skills[k]);
            }
        }
    }
}

void BattlePresenter::HideSkillButtons() {
    for (engine::GameObject* button : GetSkillsButtons()) {
        if (button != nullptr) {
            button->SetActive(false);
        }
    }
}

// Updates the state only and does not make a hidden button visible. The number counts from 0, and
// one outside the list is ignored.
void BattlePresenter::RefreshSkillButton(int number, const Skill& skill) {
    const std::vector<engine::GameObject*> buttons = GetSkillsButtons();
    if (number < 0 || static_cast<std::size_t>(number) >= buttons.size()) {
        return;
    }
    if (engine::GameObject* button = buttons[static_cast<std::size_t>(number)]) {
        if (SkillButton* state = button->GetComponent<SkillButton>()) {
            state->SetSkillState(skill);
        }
    }
}

// Does not hide the arrow of an earlier target; ClearTargetSelection does that and has to be
// called before the handle is overwritten.
void BattlePresenter::SelectTarget(HeroController& hero) {
    m_selectedHero = &hero;
    hero.ShowArrow(true);
}

void BattlePresenter::ClearTargetSelection() {
    // The handle may yield no hero; then there is no arrow to hide and only the selection is
    // reset.
    if (HeroController* selected = m_selectedHero.Get()) {
        selected->HideArrow();
    }
    m_selectedHero = nullptr;
}
