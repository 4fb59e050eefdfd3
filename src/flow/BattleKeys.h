#pragma once
// The battle's keyboard: 1-4 press the skill buttons, Tab and Shift+Tab aim
// at the next or previous enemy, A switches auto battle, S the speed, Space
// or P pauses. It sits on the battle HUD, so it listens only while a battle
// is shown, and the keys act only when the battle takes input: not under a
// dialog or popup, not while a text field is typed into, and while paused
// only the pause keys.

#include "battle/HeroController.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrontEnd.h"

class GameController;

class BattleKeys final : public engine::Component {
public:
    void Update() override;

    // The enemy after `current` (before it when `backwards`) among the
    // `enemies` still standing, in the order given; the first (or last) one
    // when `current` is none or no longer among them. None without enemies.
    static HeroController* CycleTarget(const std::vector<HeroController*>& enemies, const HeroController* current,
                                       bool backwards);

private:
    static void Act(GameController& game, const engine::KeyPress& press);
    static void PressSkillButton(GameController& game, int index);
    static void CycleEnemyTarget(GameController& game, bool backwards);
};
