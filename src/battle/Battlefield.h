#pragma once
// What a combatant reports to the battle it fights in, and where it shows
// its texts. The room (RoomController) is every combatant's battlefield: the
// combatants are objects inside the room, so the room outlives them.

class BattleView;
class HeroController;

class Battlefield {
public:
    virtual ~Battlefield() = default;
    // `hero` died: it leaves the battle now and its object goes after `delay`.
    virtual void HeroDied(HeroController& hero, float delay) = 0;
    // The acting combatant's turn is over (`forced`: a stunned turn hands on at once).
    virtual void TurnEnded(bool forced) = 0;
    // An active skill began its action (auto battle waits for it to end).
    virtual void ActionStarted() = 0;
    // `hero` takes the next turn as well, if it is the acting combatant.
    virtual void RepeatHeroTurn(const HeroController& hero) = 0;
    // A squad combatant reached its stand point at the start of the battle.
    virtual void HeroArrived() = 0;
    // Null when nobody watches the battle.
    virtual BattleView* View() const = 0;
};
