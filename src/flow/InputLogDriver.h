#pragma once
// Plays a battle's squad from an input log: at each of the squad's turns it
// takes the log's next input, as the player's taps did in the fight that
// made the log, and refuses a log that cannot have come from a real fight
// (an input for a turn that is over or not the squad's, a skill that cannot
// be used, a target that is not standing, a turn left without a choice).
// Inputs are taken after each frame, as taps are: a logged auto switch
// falls between actions, where the game lets it on.

#include <cstddef>
#include <string>

#include "battle/BattleInputLog.h"
#include "flow/BattleDriver.h"

class InputLogDriver final : public BattleDriver {
public:
    // The log must outlive the driver.
    explicit InputLogDriver(const BattleInputLog& log) : m_log(log) {}

    // Auto battle as the fight began.
    void Begin(RoomController& room) override;
    // Applies the inputs that are due.
    bool AfterFrame(RoomController& room) override;
    // Every input was used.
    bool End(RoomController& room) override;

private:
    bool ApplySkill(RoomController& room, const LoggedInput& input);

    const BattleInputLog& m_log;
    std::size_t m_next = 0;
};
