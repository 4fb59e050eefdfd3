#pragma once
// Plays the squad's side of a battle in place of the player's taps and of
// auto battle: the simulator's scripted drivers and the replay of an arena
// fight's input log (the referee's, through the battle runner, and the
// game's REPLAY, in the window) are all one of these.
//
// The battle calls it at four points. A driver answers a waiting combatant
// through the room (UseSkill, SwitchAutoBattle or Surrender) at the player
// turn itself or after a later frame; what the game allows only between
// actions (switching auto battle on) can only be done after a frame.
// Every hook does nothing by default.

#include <string>
#include <utility>

class HeroController;
class RoomController;

class BattleDriver {
public:
    virtual ~BattleDriver() = default;

    // The squad has been spawned; no frame has run yet.
    virtual void Begin(RoomController& /*room*/) {}
    // A squad combatant waits for its choice (not called under auto battle).
    virtual void PlayerTurn(RoomController& /*room*/, HeroController& /*hero*/) {}
    // After every frame of the battle. False once the driver cannot go on.
    virtual bool AfterFrame(RoomController& /*room*/) { return true; }
    // The battle has its result. False when the driver did not get to play
    // all it had (a log with inputs left over).
    virtual bool End(RoomController& /*room*/) { return true; }

    // Why the driver stopped; empty while it goes on.
    const std::string& Error() const { return m_error; }

protected:
    bool Fail(std::string why) {
        m_error = std::move(why);
        return false;
    }

private:
    std::string m_error;
};
