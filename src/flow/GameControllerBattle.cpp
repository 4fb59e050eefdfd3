// The battle flow's side of a running battle: loading a room, opening the
// battle, pacing the turns, the player's skill use and battle controls, the
// deaths, the result, the floating texts and the active-combatant marker.
// Rewards, results screens and the profile's bookkeeping build on Win and
// Loss.

#include <spdlog/spdlog.h>

#include "battle/BattleClock.h"
#include "battle/FloatingText.h"
#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

namespace {

constexpr int HeroesLayerMask = 1 << 8;
constexpr float TapRayLength = 100.0f;

}  // namespace

bool GameController::IsFirstFightDone() {
    return GameLinks::profile == nullptr || GameLinks::profile->IsFirstFightDone();
}

// ---- loading a room --------------------------------------------------------------

void GameController::ReplaceRoom(const engine::GameObject* roomTemplate) {
    if (RoomController* room = m_currRoom.Get()) {
        Destroy(&room->GetGameObject());
    }
    m_currRoom = nullptr;
    // A turn advance still queued from the last battle must not reach this one.
    m_nextTurnQueued = false;
    m_advanceWaiting = false;
    ++m_turnAdvance;
    m_selectedHero = nullptr;
    m_battleResult = BattleResult::None;
    if (roomTemplate == nullptr) {
        return;
    }
    engine::Handle<engine::GameObject> copy = engine::Instantiate(roomTemplate, &GetGameObject());
    m_currRoom = copy ? copy->GetComponent<RoomController>() : nullptr;
}

void GameController::LoadLevel(GalaxyLocation location, int levelIdx) {
    const auto& levels = GetLevels(location);
    m_currLocation = location;
    if (levelIdx < 0) {
        const int completed =
            GameLinks::profile != nullptr ? GameLinks::profile->LocationLevels(static_cast<int>(location)) : 0;
        levelIdx = std::min(static_cast<int>(levels.size()) - 1, completed);
    }
    if (levelIdx < 0 || static_cast<std::size_t>(levelIdx) >= levels.size()) {
        spdlog::error("{} has no level {}", LocationName(location), levelIdx);
        return;
    }
    m_currLevelIdx = levelIdx;
    ReplaceRoom(levels[static_cast<std::size_t>(levelIdx)].Get());
    m_state = GameState::Transition;
    m_arenaFight = false;
    if (RoomController* room = m_currRoom.Get()) {
        room->SpawnHeroes(nullptr);
    }
}

void GameController::LoadArenaRoom(int roomIdx, const ArenaOpponent& opponent) {
    if (roomIdx < 0 || static_cast<std::size_t>(roomIdx) >= m_arenaLevels.size()) {
        spdlog::error("there is no arena room {}", roomIdx);
        return;
    }
    m_currLocation = GalaxyLocation::Spaceship;
    m_currLevelIdx = roomIdx;
    ReplaceRoom(m_arenaLevels[static_cast<std::size_t>(roomIdx)].Get());
    if (RoomController* room = m_currRoom.Get()) {
        room->SpawnHeroes(&opponent);
    }
    m_state = GameState::Transition;
    m_arenaFight = true;
}

void GameController::GoToShip(bool returnBack) {
    SetShown(m_victoryScreen, false);
    SetShown(m_loseScreen, false);
    SetShown(m_skillsPanel, false);
    SetShown(m_arenaLoseScreen, false);
    ResetGameSpeed();
    HideActiveHeroIndicator();
    ReplaceRoom(m_baseRoom.Get());
    m_state = GameState::HomeScreen;
    PlayerProfile* profile = m_playerProfile.Get();
    if (profile == nullptr) {
        return;
    }
    if (!profile->IsSignedIn()) {
        profile->OpenLoginScreen();
    } else if (profile->NameChanged()) {
        SetChatBarShown(true);
    } else {
        OpenUserNameScreen();
    }
    if (m_arenaFight) {
        OpenArena();
        m_arenaFight = false;
    }
    if (profile->NameChanged() && !returnBack) {
        SetShown(m_dailyRewardsScreen, true);
    }
}

void GameController::CloseRoom() {
    StopAllCoroutines();
    ReplaceRoom(nullptr);
    m_state = GameState::HomeScreen;
    HideActiveHeroIndicator();
}

// ---- opening the battle ------------------------------------------------------------

void GameController::TransitionEnd() {
    if (IsFirstFightDone()) {
        HeroesReady();
        return;
    }
    ShowDialog("Commander, your ship is under attack! These aliens are trying to take control of it!",
               [this] { HeroesReady(); }, false, false, "ACCEPT");
}

void GameController::HeroesReady() {
    m_state = GameState::Battle;
    SetShown(m_skillsPanel, true);
    if (engine::Button* surrender = m_surrenderButton.Get()) {
        surrender->interactable = IsFirstFightDone();  // no surrender in the first fight
    }
}

// ---- turns ------------------------------------------------------------------------

void GameController::NextTurn(bool forced) {
    if (forced) {
        StopAllCoroutines();  // the queued advance among them
        m_nextTurnQueued = false;
        m_advanceWaiting = false;
    } else if (m_nextTurnQueued) {
        return;
    }
    if (m_state != GameState::Battle) {
        return;
    }
    if (HeroController* selected = m_selectedHero.Get()) {
        selected->HideArrow();
    }
    m_selectedHero = nullptr;
    m_nextTurnQueued = true;
    StartCoroutine(TurnAdvance(++m_turnAdvance));
}

engine::Coroutine GameController::TurnAdvance(std::uint64_t advance) {
    m_advanceWaiting = true;
    co_await BattleClock::Wait(TurnAdvanceDelay);
    m_advanceWaiting = false;
    if (RoomController* room = m_currRoom.Get()) {
        room->NextTurn();
    }
    // The next combatant's action may already have begun inside the room's turn.
    m_actionRunning = false;
    // A forced advance asked for inside that turn has queued itself; it owns the flag now.
    if (advance == m_turnAdvance) {
        m_nextTurnQueued = false;
    }
}

void GameController::ActionStarted() {
    m_actionRunning = true;
}

void GameController::ActionEnded() {
    m_actionRunning = false;
}

void GameController::RepeatCurrHeroTurn(HeroController& hero) {
    if (RoomController* room = m_currRoom.Get()) {
        room->RepeatHeroTurn(hero);
    }
}

void GameController::RemoveHero(HeroController& hero, float delay) {
    RoomController* room = m_currRoom.Get();
    const bool wasActing = room != nullptr && room->GetCurrentHero() == &hero;
    if (room != nullptr) {
        room->RemoveHero(hero);
    }
    // The challenge progress for a fallen enemy comes with the profile's side.
    // A turn advance still waiting hands the turn on; starting one more here
    // would give two turns for one. (One that is starting this very turn
    // does not: the death at the turn start ends it.)
    if (wasActing && !m_advanceWaiting && room != nullptr) {
        room->NextTurn();
    }
    Destroy(&hero.GetGameObject(), delay);
    BattleClock::Note(BattleClock::Now() + static_cast<double>(delay));
}

void GameController::Win() {
    ReportResult(BattleResult::Won);
}

void GameController::Loss() {
    ReportResult(BattleResult::Lost);
}

void GameController::ReportResult(BattleResult result) {
    if (m_state == GameState::Results) {
        return;  // reported once
    }
    m_autoBattle = false;
    SetShown(m_autoBattleIndicator, false);
    ResetGameSpeed();
    m_actionRunning = false;
    m_state = GameState::Results;
    m_battleResult = result;
}

// ---- the player's controls ---------------------------------------------------------

void GameController::UseSkill(int number) {
    if (m_state != GameState::Battle) {
        return;
    }
    if (RoomController* room = m_currRoom.Get()) {
        // A selection whose combatant has died reads as none.
        room->UseSkill(number, m_selectedHero.Get());
    }
}

void GameController::SwitchAutoBattle() {
    if (m_actionRunning && !m_autoBattle) {
        return;  // can only be switched off while an action runs
    }
    m_autoBattle = !m_autoBattle;
    if (m_autoBattle) {
        if (RoomController* room = m_currRoom.Get()) {
            if (HeroController* current = room->GetCurrentHero()) {
                current->AI_UseSkill();
            }
        }
        for (engine::GameObject* button : GetSkillsButtons()) {
            if (button != nullptr) {
                button->SetActive(false);
            }
        }
    }
    SetShown(m_autoBattleIndicator, m_autoBattle);
}

void GameController::SwitchGameSpeed() {
    m_2x = !m_2x;
    m_gameSpeed = m_2x ? 2.0f : 1.0f;
    SetShown(m_active2XIndicator, m_2x);
    engine::Time::SetTimeScale(m_gameSpeed);
}

void GameController::ResetGameSpeed() {
    m_2x = false;
    m_gameSpeed = 1.0f;
    SetShown(m_active2XIndicator, false);
    engine::Time::SetTimeScale(1.0f);
}

void GameController::PauseUnpauseGame() {
    m_paused = !m_paused;
    engine::Time::SetTimeScale(m_paused ? 0.0f : m_gameSpeed);
    SetShown(m_pauseScreen, m_paused);
    engine::AudioListener::SetPause(m_paused);
}

void GameController::Surrender() {
    PauseUnpauseGame();
    Loss();
}

// ---- every frame -------------------------------------------------------------------

void GameController::Update() {
    if (m_currChatCooldown > 0.0f) {
        m_currChatCooldown -= engine::Time::UnscaledDeltaTime();
    }
    if (!IsShown(m_reconnectScreen) && !IsShown(m_noConnectionScreen) && IsFirstFightDone()) {
        CheckInternetConnection();
    }
    if (engine::Input::GetBackDown()) {
        CloseTopmost();
    }
    if (m_state == GameState::HomeScreen || m_paused) {
        return;
    }
    RoomController* room = m_currRoom.Get();
    if (m_state == GameState::Battle && room != nullptr) {
        const HeroController* current = room->GetCurrentHero();
        engine::GameObject* marker = m_activeHeroIndicator.Get();
        if (current != nullptr && marker != nullptr) {
            const glm::vec3 at = current->GetTransform().Position();
            const glm::vec3 own = marker->GetTransform().Position();
            marker->GetTransform().SetPosition(glm::vec3(at.x, own.y, at.z));
        }
    }
    if (engine::Input::GetPointerDown() && room != nullptr && room->IsPlayersTurn() && m_state == GameState::Battle) {
        SelectTappedTarget();
    }
}

void GameController::SelectTappedTarget() {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    if (!engine::Physics::Raycast(ray, hit, TapRayLength, HeroesLayerMask)) {
        return;
    }
    const engine::Collider* collider = hit.collider.Get();
    HeroController* hero = collider != nullptr ? collider->GetComponent<HeroController>() : nullptr;
    if (hero == nullptr || !hero->IsAI()) {
        return;  // only enemies can be picked
    }
    m_selectedHero = hero;
    hero->ShowArrow(true);
}

void GameController::ShowActiveHeroIndicator() {
    SetShown(m_activeHeroIndicator, true);
}

void GameController::HideActiveHeroIndicator() {
    SetShown(m_activeHeroIndicator, false);
}

void GameController::ResetSkybox() {
    engine::RenderSettings::SetSkybox(m_defaultSkybox);
}

std::vector<engine::GameObject*> GameController::GetSkillsButtons() const {
    std::vector<engine::GameObject*> buttons;
    buttons.reserve(m_skillButtons.size());
    for (const auto& button : m_skillButtons) {
        buttons.push_back(button.Get());
    }
    return buttons;
}

// ---- floating texts ------------------------------------------------------------------

std::string GameController::DamageText(int damage, bool critical) {
    std::string text(1, '-');
    text += std::to_string(damage);
    if (critical) {
        text += '!';
    }
    return text;
}

std::string GameController::HealingText(int healing) {
    std::string text(1, '+');
    text += std::to_string(healing);
    return text;
}

void GameController::SpawnFloatingText(const engine::Handle<engine::GameObject>& prefab, const std::string& text,
                                       glm::vec3 pos) {
    if (!prefab) {
        return;
    }
    engine::Handle<engine::GameObject> copy = engine::Instantiate(prefab, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) {
        return;
    }
    copy->GetTransform().SetPosition(pos);
    if (FloatingText* floating = copy->GetComponent<FloatingText>()) {
        floating->SetText(text);
    }
}

void GameController::SpawnDamageText(int damage, bool critical, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextDamage, DamageText(damage, critical), pos);
}

void GameController::SpawnHealingText(int healing, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextHealing, HealingText(healing), pos);
}

void GameController::SpawnBuffText(const std::string& txt, glm::vec3 pos) {
    SpawnFloatingText(m_floatingTextBuff, txt, pos);
}
