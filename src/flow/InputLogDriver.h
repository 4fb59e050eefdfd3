#pragma once
// Plays a battle's squad from an input log: at each of the squad's turns it
// takes the log's next input, as the player's taps did in the fight that
// made the log, and refuses a log that cannot have come from a real fight
// (an input for a turn that is over or not the squad's, a skill that cannot
// be used, a target that is not standing, a turn left without a choice).

#include <cstddef>
#include <string>

#include "battle/BattleInputLog.h"

class RoomController;

class InputLogDriver {
public:
    InputLogDriver(const BattleInputLog& log, RoomController& room) : m_log(log), m_room(room) {}

    // Once the squad is spawned: auto battle as the fight began.
    void Begin();
    // After every frame: applies the inputs that are due. False once the log
    // cannot be followed; Error() says why.
    bool Step();
    // After the result: every input was used.
    bool End();
    const std::string& Error() const { return m_error; }

private:
    bool Fail(std::string why);
    bool ApplySkill(const LoggedInput& input);

    const BattleInputLog& m_log;
    RoomController& m_room;
    std::size_t m_next = 0;
    std::string m_error;
};
