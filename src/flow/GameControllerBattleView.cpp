// How the game shows a running battle (the flow's BattleView): the floating
// texts over the combatants, the acting combatant's skill buttons, the
// active-combatant marker, the target selection and the sky.

#include "battle/FloatingText.h"
#include "battle/Skill.h"
#include "battle/SkillButton.h"
#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RenderSettings.h"

// Puts a running battle's events onto scene objects that the controller holds by handle. Every
// floating text takes one path: SpawnFloatingText instantiates a prefab and fills it, with the
// sign added beforehand for damage and healing and the critical mark set afterwards. Skills and
// buttons are matched by position, so the order of m_skillButtons decides which button shows which
// skill. The skybox reset and the target selection work on state stored elsewhere in the
// controller, in m_defaultSkybox and m_selectedHero.
void GameController::ShowActiveHeroIndicator() {
    SetShown(m_activeHeroIndicator, true);
}

void GameController::HideActiveHeroIndicator() {
    SetShown(m_activeHeroIndicator, false);
}

// Needs Awake to have run, because that is where m_defaultSkybox is captured.
void GameController::ResetSkybox() {
    engine::RenderSettings::SetSkybox(m_defaultSkybox);
}

// A null entry is kept rather than skipped, so index k still means the k-th button; callers check
// each pointer before use. The pointers are not owned and are fetched anew for each call.
std::vector<engine::GameObject*> GameController::GetSkillsButtons() const {
    std::vector<engine::GameObject*> buttons;
    buttons.reserve(m_skillButtons.size());
    for (const auto& button : m_skillButtons) {
        buttons.push_back(button.Get());
    }
    return buttons;
}

// ---- floating texts ------------------------------------------------------------------

std::string GameController::DamageText(int damage, bool critical) {
    // Damage is passed as a positive number and the sign is added here: 25 gives "-25", and a
    // critical 25 gives "-25!".
    std::string text(1, '-');
    text += std::to_string(damage);
    if (critical) {
        text += '!';
    }
    return text;
}

std::string GameController::HealingText(int healing) {
    std::string text(1, '+');
    text += std::to_string(healing);
    return text;
}

// Returns null when the prefab is unset, when the copy fails or when the copy has no FloatingText,
// so a caller that goes on to use the result must check it.
FloatingText* GameController::SpawnFloatingText(const engine::Handle<engine::GameObject>& prefab,
                                                const std::string& text, glm::vec3 pos) {
    if (!prefab) {
        return nullptr;
    }
    // The quaternion's first argument is w, so this is the identity: the text spawns unrotated.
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

void GameController::ShowDamageText(int damage, bool critical, glm::vec3 pos) {
    FloatingText* floating = SpawnFloatingText(m_floatingTextDamage, DamageText(damage, critical), pos);
    if (floating != nullptr && critical) {
        floating->MarkCritical();
    }
}

void GameController::ShowHealingText(int healing, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextHealing, HealingText(healing), pos);
}

// The text is shown exactly as given; no sign is added as for damage and healing.
void GameController::ShowBuffText(const std::string& txt, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextBuff, txt, pos);
}

// ---- skill buttons and the target ----------------------------------------------------

void GameController::ShowSkillButtons(const HeroController& hero) {
    const std::vector<engine::GameObject*> buttons = GetSkillsButtons();
    const std::vector<Skill*> skills = hero.GetSkills();
    // Stops at the shorter list. With 3 skills and 5 buttons the first 3 are shown and the last 2
    // keep their state, so buttons left over from a hero with more skills go away only through
    // HideSkillButtons.
    for (std::size_t k = 0; k < skills.size() && k < buttons.size(); ++k) {
        if (engine::GameObject* button = buttons[k]) {
            button->SetActive(true);
            if (SkillButton* state = button->GetComponent<SkillButton>()) {
                state->SetSkillState(*skills[k]);
            }
        }
    }
}

void GameController::HideSkillButtons() {
    for (engine::GameObject* button : GetSkillsButtons()) {
        if (button != nullptr) {
            button->SetActive(false);
        }
    }
}

void GameController::RefreshSkillButton(int number, const Skill& skill) {
    const std::vector<engine::GameObject*> buttons = GetSkillsButtons();
    // The number is a zero-based index: with 4 buttons, 0 to 3 are accepted, while -1 and 4 are
    // ignored. A hidden button is updated but not shown.
    if (number < 0 || static_cast<std::size_t>(number) >= buttons.size()) {
        return;
    }
    if (engine::GameObject* button = buttons[static_cast<std::size_t>(number)]) {
        if (SkillButton* state = button->GetComponent<SkillButton>()) {
            state->SetSkillState(skill);
        }
    }
}

void GameController::ClearTargetSelection() {
    // The arrow is hidden before the handle is cleared, since afterwards the hero can no longer be
    // reached from here.
    if (HeroController* selected = m_selectedHero.Get()) {
        selected->HideArrow();
    }
    m_selectedHero = nullptr;
}
