// Auto battle and the battle speed are the player's choices: they stay as
// set from one battle to the next and across launches (kept in the device's
// preferences). A battle without a player (the simulator) neither reads nor
// writes them.

#include <algorithm>
#include <cmath>

#include "flow/BattleFlow.h"
#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"

float BattleFlow::NextGameSpeed(float speed) {
    return speed >= MaxGameSpeed ? 1.0f : std::floor(speed) + 1.0f;
}

void BattleFlow::RestoreBattleChoices() {
    if (ActiveProfile() == nullptr) {
        return;
    }
    m_autoBattle = engine::PlayerPrefs::GetInt(AutoBattlePreference, 0) == 1;
    // A stored value out of range (an edited file) falls back to the nearest speed.
    const int speed =
        std::clamp(engine::PlayerPrefs::GetInt(GameSpeedPreference, 1), 1, static_cast<int>(MaxGameSpeed));
    m_gameSpeed = static_cast<float>(speed);
    m_2x = m_gameSpeed > 1.0f;
}

void BattleFlow::ApplyBattleChoices() {
    // A replay shows its log's auto battle at its own speed; the player's choices wait.
    const bool replaying = m_game.IsReplaying();
    const RoomController* room = m_currRoom.Get();
    SetShown(m_autoBattleIndicator, replaying ? room != nullptr && room->AutoBattle() : m_autoBattle);
    SetShown(m_active2XIndicator, replaying ? true : m_2x);
    // The hint on aiming is for the player's own battles.
    if (engine::GameObject* hint = m_skillsPanel ? m_skillsPanel->FindChild("Hint") : nullptr) {
        hint->SetActive(!replaying);
    }
    if (!m_paused) {
        engine::Time::SetTimeScale(BattleSpeed());
    }
}

void BattleFlow::RememberBattleChoices() const {
    if (ActiveProfile() == nullptr) {
        return;
    }
    engine::PlayerPrefs::SetInt(AutoBattlePreference, m_autoBattle ? 1 : 0);
    engine::PlayerPrefs::SetInt(GameSpeedPreference, static_cast<int>(m_gameSpeed));
    engine::PlayerPrefs::Save();
}
