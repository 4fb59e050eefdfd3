#pragma once
// What a running battle shows besides its combatants: the floating texts,
// the skill buttons of the acting player combatant, the active-combatant
// marker and the sky. The game's battle HUD implements it; a headless
// battle has none installed and shows nothing.

#include <string>

#include <glm/glm.hpp>

class HeroController;
class Skill;

class BattleView {
public:
    virtual ~BattleView() = default;
    virtual void ShowDamageText(int value, bool critical, glm::vec3 position) = 0;
    virtual void ShowHealingText(int value, glm::vec3 position) = 0;
    virtual void ShowBuffText(const std::string& text, glm::vec3 position) = 0;
    // The acting player combatant's skills, one button per skill position.
    virtual void ShowSkillButtons(const HeroController& hero) = 0;
    virtual void HideSkillButtons() = 0;
    // Skill `number` of the acting combatant was used (its cooldown shows).
    virtual void RefreshSkillButton(int number, const Skill& skill) = 0;
    virtual void ShowActiveHeroIndicator() = 0;
    // The turn is handed on: a target picked for it is dropped.
    virtual void ClearTargetSelection() = 0;
    // A room without a sky of its own shows the game's default sky.
    virtual void ResetSkybox() = 0;
};
