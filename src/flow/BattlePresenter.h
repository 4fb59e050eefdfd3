#pragma once
// How the game shows a running battle: the floating texts over the
// combatants, the acting combatant's skill buttons, the active-combatant
// marker, the target the player picked and the sky. Owns the editor fields
// of those widgets and the picked target. The game controller is the room's
// BattleView and passes each call on to here.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/HeroController.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class FloatingText;
class Skill;

class BattlePresenter {
public:
    void VisitFields(engine::FieldVisitor& v);

    void ShowDamageText(int damage, bool critical, glm::vec3 pos);
    void ShowHealingText(int healing, glm::vec3 pos);
    void ShowBuffText(const std::string& txt, glm::vec3 pos);
    // Floating texts: "-25!" for a critical 25, "+12".
    static std::string DamageText(int damage, bool critical);
    static std::string HealingText(int healing);

    void ShowSkillButtons(const HeroController& hero);
    void HideSkillButtons();
    void RefreshSkillButton(int number, const Skill& skill);
    std::vector<engine::GameObject*> GetSkillsButtons() const;

    void ShowActiveHeroIndicator();
    void HideActiveHeroIndicator();
    // Keeps the marker under the acting combatant (the eyes only).
    void FollowActingHero(const HeroController& hero);

    // The target the player picked (shown by its arrow).
    HeroController* SelectedHero() const { return m_selectedHero.Get(); }
    void SelectTarget(HeroController& hero);
    void ClearTargetSelection();
    // Forgets the target without touching its arrow (its room is going).
    void ForgetTarget() { m_selectedHero = nullptr; }

    static void ResetSkybox(const std::shared_ptr<engine::Material>& defaultSky);

    // Editor fields.
    engine::Handle<engine::GameObject> m_activeHeroIndicator;
    engine::Handle<engine::GameObject> m_floatingTextDamage;
    engine::Handle<engine::GameObject> m_floatingTextHealing;
    engine::Handle<engine::GameObject> m_floatingTextBuff;
    std::vector<engine::Handle<engine::GameObject>> m_skillButtons;  // one per skill slot

private:
    static FloatingText* SpawnFloatingText(const engine::Handle<engine::GameObject>& prefab, const std::string& text,
                                           glm::vec3 pos);

    engine::Handle<HeroController> m_selectedHero;
};
