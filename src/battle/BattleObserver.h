#pragma once
// What a running battle reports to whoever drives it: the game flow (the
// HUD, rewards, result screens), the simulator's runner, or a replay of an
// arena fight. The battle needs nothing back but the calls it documents.

class HeroController;

enum class BattleOutcome { Won, Lost };

class BattleObserver {
public:
    virtual ~BattleObserver() = default;
    // A squad combatant reached its stand point. The battle waits for
    // RoomController::OpenBattle (the game may show a dialog first).
    virtual void SquadArrived() = 0;
    // `hero` has the turn, after its turn-start effects (not for a lost,
    // stunned turn).
    virtual void TurnStarted(const HeroController& /*hero*/) {}
    // A player's combatant waits for its choice. The driver answers now or
    // later with RoomController::UseSkill, SwitchAutoBattle or Surrender (the
    // game's HUD through taps, a replay from its log). Not called while the
    // battle is played automatically.
    virtual void PlayerTurn(HeroController& /*hero*/) {}
    // The acting combatant's turn is over (`forced`: lost to a stun); the
    // next turn follows after the turn advance.
    virtual void TurnEnded(bool /*forced*/) {}
    // A fallen combatant has left the battle; its object goes after `delay`
    // (a fallen enemy is a kill for the challenge).
    virtual void HeroRemoved(const HeroController& /*hero*/, float /*delay*/) {}
    // The result, reported once.
    virtual void BattleEnded(BattleOutcome outcome) = 0;
};
