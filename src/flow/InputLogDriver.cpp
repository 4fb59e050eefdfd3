/*
 * Feeds a logged fight's choices into a running battle. Begin sets the starting auto state,
 * AfterFrame works through the log as far as the current turn allows, and End demands that nothing
 * is left over. The position in the log moves on only when an input is taken, so one that has to
 * wait is tried again after the next frame. A mismatch ends in Fail, and the caller sees false.
 */
#include "flow/InputLogDriver.h"

#include "battle/HeroController.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"

namespace {

std::string InputName(std::size_t index) {
    return "input " + std::to_string(index);
}

}  // namespace

void InputLogDriver::Begin(RoomController& room) {
    room.SetAutoBattle(m_log.autoAtStart);
}

bool InputLogDriver::AfterFrame(RoomController& room) {
    if (!room.IsBattleStarted()) {
        return true;
    }
    while (true) {
        const int turn = room.TurnsCount();
        // Read again on each pass, because the input just applied may have changed the turn or the
        // auto state.
        const bool awaited = room.AwaitsPlayerChoice() && !room.AutoBattle();
        // Nothing is due yet, which is fine unless the hero is waiting. If turn 3 awaits a choice
        // and the next input is for turn 5, the log is refused.
        if (m_next >= m_log.inputs.size() || m_log.inputs[m_next].turn > turn) {
            if (awaited) {
                return Fail("the squad's turn " + std::to_string(turn) + " has no choice in the log");
            }
            return true;
        }
        const LoggedInput& input = m_log.inputs[m_next];
        // Tested before the check for a past turn, so a late surrender is still accepted. Inputs
        // after it are caught by End.
        if (input.kind == LoggedInput::Kind::Surrender) {
            ++m_next;  // the player may give up at any moment
            room.Surrender();
            return true;
        }
        if (input.turn < turn) {
            return Fail(InputName(m_next) + " is for the squad's turn " + std::to_string(input.turn) +
                        ", which is over (the battle is at turn " + std::to_string(turn) + ")");
        }
        switch (input.kind) {
            case LoggedInput::Kind::Auto:
                // The room's call only flips the state, so a logged value equal to the current one
                // would end up reversed.
                if (input.on == room.AutoBattle()) {
                    return Fail(InputName(m_next) + " switches auto battle to what it already is");
                }
                if (input.on && room.IsActionRunning()) {
                    return true;  // the game lets it on only between actions: the next frame
                }
                room.SwitchAutoBattle();
                break;
            case LoggedInput::Kind::Surrender:
                break;  // taken above
            case LoggedInput::Kind::Skill:
                if (!awaited) {
                    return true;  // chosen when the squad's hero waits for it
                }
                if (!ApplySkill(room, input)) {
                    return false;
                }
                break;
        }
        ++m_next;
    }
}

bool InputLogDriver::ApplySkill(RoomController& room, const LoggedInput& input) {
    const Skill* skill = room.GetSkill(input.skill);
    if (skill == nullptr || skill->IsPassive() || skill->OnCooldown()) {
        return Fail(InputName(m_next) + " uses skill " + std::to_string(input.skill) +
                    ", which the hero cannot use at turn " + std::to_string(input.turn));
    }
    HeroController* target = nullptr;
    if (input.target >= 0) {
        const std::vector<HeroController*> enemies = room.EnemyHeroes();
        // The place indexes the room's enemy list: with three enemies, 0 to 2 are valid. The size
        // test must come first to keep the lookup in range.
        if (static_cast<std::size_t>(input.target) >= enemies.size() || enemies[input.target]->HasFallen()) {
            return Fail(InputName(m_next) + " targets enemy " + std::to_string(input.target) +
                        ", who is not standing at turn " + std::to_string(input.turn));
        }
        target = enemies[static_cast<std::size_t>(input.target)];
    } else if (input.target != -1) {
        return Fail(InputName(m_next) + " has no target -1 or an enemy's place");
    }
    room.UseSkill(input.skill, target);
    // A room that still waits after the call did not accept the skill.
    if (room.AwaitsPlayerChoice()) {
        return Fail(InputName(m_next) + " was not taken by the battle");
    }
    return true;
}

bool InputLogDriver::End(RoomController& /*room*/) {
    if (m_next < m_log.inputs.size()) {
        return Fail(InputName(m_next) + " comes after the battle's end");
    }
    return true;
}
