// Loading a battle room, opening the battle, the player's skill use and
// battle controls, and the way back to the ship.

#include "flow/BattleFlow.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "battle/BattlePresentation.h"
#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Selectable.h"
#include "profile/PlayerProfile.h"

namespace {

// Physics::Raycast takes a bit mask, not a layer number: 1 << 8 = 256 selects layer 8 alone, so
// colliders on other layers neither catch a tap nor block it.
constexpr int HeroesLayerMask = 1 << 8;
constexpr float TapRayLength = 100.0f;

}  // namespace

void BattleFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_baseRoom", m_baseRoom);
    v.Field("m_skillsPanel", m_skillsPanel);
    v.Field("m_surrenderButton", m_surrenderButton);
    v.Field("m_autoBattleIndicator", m_autoBattleIndicator);
    v.Field("m_active2XIndicator", m_active2XIndicator);
    v.Field("m_pauseScreen", m_pauseScreen);
    v.Field("m_victoryScreen", m_victoryScreen);
    v.Field("m_loseScreen", m_loseScreen);
    v.Field("m_arenaLoseScreen", m_arenaLoseScreen);
}

// Restoring only fills the members from the preferences. The time scale and the HUD indicators
// follow later, when HeroesReady calls ApplyBattleChoices.
void BattleFlow::Start() {
    m_state = GameState::HomeScreen;
    RestoreBattleChoices();
}

bool BattleFlow::IsFirstFightDone() {
    return GameLinks::Profile().IsFirstFightDone();
}

// ---- loading a room --------------------------------------------------------------

void BattleFlow::ReplaceRoom(const engine::GameObject* roomTemplate) {
    if (RoomController* room = m_currRoom.Get()) {
        // A turn advance still queued from the last battle must not reach this one.
        room->CloseBattle();
        engine::Object::Destroy(&room->GetGameObject());
    }
    // Cleared before the template is checked, so a null template leaves no room at all. The handle
    // also stays empty when the copy fails or carries no RoomController, which is why users of
    // m_currRoom test it first.
    m_currRoom = nullptr;
    m_game.Presenter().ForgetTarget();
    m_battleResult = BattleResult::None;
    if (roomTemplate == nullptr) {
        return;
    }
    engine::Handle<engine::GameObject> copy = engine::Instantiate(roomTemplate, &m_game.GetGameObject());
    m_currRoom = copy ? copy->GetComponent<RoomController>() : nullptr;
    if (RoomController* room = m_currRoom.Get()) {
        // The game controller hears the battle and shows it; it passes both on.
        room->SetObserver(&m_game);
        room->SetView(&m_game);
        room->SetAutoBattle(m_autoBattle);  // the player's choice carries from battle to battle
    }
}

services::Status BattleFlow::LoadLevel(GalaxyLocation location, int levelIdx) {
    const auto& levels = m_game.GetLevels(location);
    if (levelIdx < 0) {
        const int completed = GameLinks::Profile().LocationLevels(static_cast<int>(location));
        // A negative index asks for the level after the completed ones. With 10 levels and 4
        // completed it picks min(9, 4) = 4, the fifth level; with all 10 completed it picks min(9,
        // 10) = 9, the last one again.
        levelIdx = std::min(static_cast<int>(levels.size()) - 1, completed);
    }
    // The lookup comes before any change of state: when it fails, the current room, location and
    // level index stay as they were and the caller gets the reason.
    const services::Result<const engine::GameObject*> roomTemplate = m_game.Catalogs().FindLevel(location, levelIdx);
    if (!roomTemplate) {
        return roomTemplate.GetStatus();
    }
    m_currLocation = location;
    m_currLevelIdx = levelIdx;
    ReplaceRoom(roomTemplate.Value());
    m_game.CloseMap();
    SetShown(m_game.Screens().m_levelSelectionScreen, false);
    m_state = GameState::Transition;
    // GoToShip reopens the arena screen while this flag is set, so a campaign level has to clear
    // what an earlier arena fight left.
    m_arenaFight = false;
    if (RoomController* room = m_currRoom.Get()) {
        room->SpawnHeroes(m_game.GetSquadHeroes(), nullptr);
    }
    if (PlayerProfile* profile = ActiveProfile()) {
        profile->LevelStartEvent(CurrentLevelName());
    }
    return services::Status::Ok();
}

services::Status BattleFlow::LoadArenaRoom(int roomIdx, const ArenaOpponent& opponent) {
    // The scene's own list: the arena rooms may be changed after start-up.
    const std::string index = std::to_string(roomIdx);
    const services::Result<const engine::GameObject*> roomTemplate =
        GameCatalogs::FindRoom(m_game.m_arenaLevels, roomIdx, "there is no arena room " + index, "arena room " + index);
    if (!roomTemplate) {
        return roomTemplate.GetStatus();
    }
    // Arena rooms belong to no campaign location. Spaceship marks them, and NextLevel relies on it
    // to return to the ship instead of loading the next index.
    m_currLocation = GalaxyLocation::Spaceship;
    m_currLevelIdx = roomIdx;
    ReplaceRoom(roomTemplate.Value());
    if (RoomController* room = m_currRoom.Get()) {
        room->SpawnHeroes(m_game.GetSquadHeroes(), &opponent);
    }
    m_state = GameState::Transition;
    m_arenaFight = true;
    return services::Status::Ok();
}

// Spawns nobody: the caller fills the returned room, which is null when the template gave none.
// The arena flag stays off because GoToShip learns of a replay from EndReplay and reopens the
// arena on that account.
RoomController* BattleFlow::LoadReplayRoom(const engine::GameObject* roomTemplate, int roomIdx) {
    m_arenaFight = false;
    m_currLocation = GalaxyLocation::Spaceship;
    m_currLevelIdx = roomIdx;
    ReplaceRoom(roomTemplate);
    m_state = GameState::Transition;
    return m_currRoom.Get();
}

bool BattleFlow::LoadLevelOrLog(GalaxyLocation location, int levelIdx) {
    if (services::Status loaded = LoadLevel(location, levelIdx); !loaded) {
        TellBattleRefused(loaded);
        return false;
    }
    return true;
}

void BattleFlow::TellBattleRefused(const services::Status& refusal) {
    spdlog::error("{}", refusal.Message());
    m_game.ShowMessage("The battle cannot start", refusal.Message());
}

void BattleFlow::GoToShip(bool returnBack) {
    // The ship ends a pause (the network lost while paused): the pause
    // screen goes, time and sound come back.
    if (m_paused) {
        m_paused = false;
        engine::AudioListener::SetPause(false);
    }
    // However the ship is reached, a replay ends with it.
    const bool replayed = m_game.Replay().EndReplay();
    SetShown(m_pauseScreen, false);
    SetShown(m_victoryScreen, false);
    SetShown(m_loseScreen, false);
    SetShown(m_skillsPanel, false);
    SetShown(m_arenaLoseScreen, false);
    ResetGameSpeed();
    m_game.Presenter().HideActiveHeroIndicator();
    // The hub is a room like the others, so this also closes the finished battle, forgets the
    // target and resets the result. The arena flag is not touched and is still needed below.
    ReplaceRoom(m_baseRoom.Get());
    m_state = GameState::HomeScreen;
    PlayerProfile* profile = m_game.m_playerProfile.Get();
    if (profile == nullptr) {
        return;
    }
    // One of three follows: the login screen for a signed-out player, the chat bar for one who has
    // chosen a name, or the name screen for one who has not.
    if (!profile->IsSignedIn()) {
        profile->OpenLoginScreen();
    } else if (profile->NameChanged()) {
        m_game.Chat().SetBarShown(true);
    } else {
        m_game.OpenUserNameScreen();
    }
    if (m_arenaFight || replayed) {
        m_game.OpenArena();
        m_arenaFight = false;
    }
    // `returnBack` set to true keeps the daily rewards away, as NextLevel does when it leaves an
    // arena room. A player without a chosen name does not see them either.
    if (profile->NameChanged() && !returnBack) {
        SetShown(m_game.Screens().m_dailyRewardsScreen, true);
    }
}

void BattleFlow::CloseRoom() {
    // Stops every coroutine running on the game controller, not only those of the battle, so none
    // resumes after its room is gone.
    m_game.StopAllCoroutines();
    m_game.Replay().EndReplay();
    ReplaceRoom(nullptr);
    m_state = GameState::HomeScreen;
    m_game.Presenter().HideActiveHeroIndicator();
}

// Narrower than CloseRoom: the game state, the result, the selected target, a replay and running
// coroutines are left alone.
void BattleFlow::DiscardRoom() {
    if (RoomController* room = m_currRoom.Get()) {
        engine::Object::Destroy(&room->GetGameObject());
    }
    m_currRoom = nullptr;
}

bool BattleFlow::IsScreenShown() const {
    return IsShown(m_pauseScreen) || IsShown(m_victoryScreen) || IsShown(m_loseScreen) || IsShown(m_arenaLoseScreen);
}

void BattleFlow::RestartLevel() {
    SetShown(m_victoryScreen, false);
    SetShown(m_loseScreen, false);
    LoadLevelOrLog(m_currLocation, m_currLevelIdx);
}

void BattleFlow::NextLevel() {
    SetShown(m_victoryScreen, false);
    SetShown(m_loseScreen, false);
    if (m_currLocation == GalaxyLocation::Spaceship) {
        GoToShip(true);
        return;
    }
    const int last = static_cast<int>(m_game.GetLevels(m_currLocation).size()) - 1;
    // Stops at the last level: with 10 levels, index 9 gives min(9, 10) = 9 and the same level
    // loads again.
    LoadLevelOrLog(m_currLocation, std::min(last, m_currLevelIdx + 1));
}

void BattleFlow::SavePlayerProfile() {
    if (PlayerProfile* profile = m_game.m_playerProfile.Get()) {
        profile->SaveProfile(SaveMode::All);
    }
}

// ---- opening the battle ------------------------------------------------------------

void BattleFlow::TransitionEnd() {
    if (IsFirstFightDone()) {
        HeroesReady();
        return;
    }
    // Until the player accepts, the state stays Transition, so UseSkill and target taps do nothing
    // and the battle is not opened.
    m_game.ShowDialog(
        "Commander, your ship is under attack! These aliens are trying to take control of it!",
        [this] { HeroesReady(); }, false, false, "ACCEPT");
}

void BattleFlow::HeroesReady() {
    // Set before OpenBattle so that whatever the opening triggers already finds the flow in
    // Battle. The choices are applied after it, since in a replay the auto battle indicator is
    // read from the room.
    m_state = GameState::Battle;
    if (RoomController* room = m_currRoom.Get()) {
        room->OpenBattle();
    }
    SetShown(m_skillsPanel, true);
    ApplyBattleChoices();
    if (engine::Button* surrender = m_surrenderButton.Get()) {
        surrender->interactable = IsFirstFightDone();  // no surrender in the first fight
    }
}

// ---- the running battle -------------------------------------------------------------

void BattleFlow::NextTurn(bool forced) {
    if (RoomController* room = m_currRoom.Get()) {
        room->QueueNextTurn(forced);
    }
}

void BattleFlow::ActionStarted() {
    if (RoomController* room = m_currRoom.Get()) {
        room->ActionStarted();
    }
}

void BattleFlow::ActionEnded() {
    if (RoomController* room = m_currRoom.Get()) {
        room->ActionEnded();
    }
}

bool BattleFlow::IsActionRunning() const {
    const RoomController* room = m_currRoom.Get();
    return room != nullptr && room->IsActionRunning();
}

bool BattleFlow::IsNextTurnQueued() const {
    const RoomController* room = m_currRoom.Get();
    return room != nullptr && room->IsNextTurnQueued();
}

void BattleFlow::RemoveHero(HeroController& hero, float delay) {
    if (RoomController* room = m_currRoom.Get()) {
        room->RemoveHero(hero, delay);  // reports the kill back (HeroRemoved)
        return;
    }
    // Without a room nobody would call HeroRemoved, so the kill is counted and the object
    // destroyed here. Counting in the branch above as well would count the kill twice.
    m_game.Travel().CountChallengeKill(hero);
    engine::Object::Destroy(&hero.GetGameObject(), delay);
}

void BattleFlow::HeroRemoved(const HeroController& hero) {
    if (m_game.IsReplaying()) {
        return;  // a replay counts no kills
    }
    m_game.Travel().CountChallengeKill(hero);
}

void BattleFlow::Win() {
    if (RoomController* room = m_currRoom.Get()) {
        // The result takes a round trip: the room ends its battle and calls BattleEnded, which
        // picks the victory, the defeat or the replay's ending. Calling FinishVictory here too
        // would report it twice.
        room->EndBattle(BattleOutcome::Won);  // reports back (BattleEnded)
        return;
    }
    FinishVictory();
}

void BattleFlow::Loss() {
    if (RoomController* room = m_currRoom.Get()) {
        room->EndBattle(BattleOutcome::Lost);
        return;
    }
    FinishDefeat();
}

void BattleFlow::BattleEnded(BattleOutcome outcome) {
    if (m_game.IsReplaying()) {
        m_game.Replay().FinishReplay(outcome);  // shown only: no rewards, saves or result to send
        return;
    }
    if (outcome == BattleOutcome::Won) {
        FinishVictory();
    } else {
        FinishDefeat();
    }
}

bool BattleFlow::RecordShownResult(BattleResult result) {
    // The Results state is the latch: the first report sets it, and a second one returns false and
    // leaves the recorded result unchanged.
    if (m_state == GameState::Results) {
        return false;
    }
    m_state = GameState::Results;
    m_battleResult = result;
    ResetGameSpeed();
    SetShown(m_skillsPanel, false);
    m_game.Presenter().HideActiveHeroIndicator();
    return true;
}

// ---- the player's controls ---------------------------------------------------------

void BattleFlow::UseSkill(int number) {
    if (m_state != GameState::Battle || m_game.IsReplaying()) {
        return;
    }
    if (RoomController* room = m_currRoom.Get()) {
        // A selection whose combatant has died (or is falling) reads as none.
        HeroController* target = m_game.Presenter().SelectedHero();
        target = target != nullptr && !target->HasFallen() ? target : nullptr;
        const bool awaited = room->AwaitsPlayerChoice();
        // Built before the skill is used, because the skill may fell the target and so change
        // which place it has among the enemies.
        const LoggedInput choice{LoggedInput::Kind::Skill, 0, number, ArenaFlow::EnemyPlace(*room, target), false};
        room->UseSkill(number, target);
        // Only a choice the room took is logged. If the room was not waiting, or still waits
        // because it refused the skill, nothing is recorded; otherwise a replay would hold an
        // input that never counted.
        if (awaited && !room->AwaitsPlayerChoice()) {
            m_game.Arena().RecordArenaInput(choice);
        }
    }
}

void BattleFlow::SwitchAutoBattle() {
    RoomController* room = m_currRoom.Get();
    // The room may refuse the switch, and then the choice, the log, the indicator and the
    // preferences all stay as they are.
    if (m_game.IsReplaying() || room == nullptr || !room->SwitchAutoBattle()) {
        return;  // a replay's auto battle is the log's
    }
    m_autoBattle = room->AutoBattle();
    // The two -1 values fill the skill number and enemy place, which this kind of input does not
    // have; the last value is the new setting, read back from the room.
    m_game.Arena().RecordArenaInput(LoggedInput{LoggedInput::Kind::Auto, 0, -1, -1, m_autoBattle});
    SetShown(m_autoBattleIndicator, m_autoBattle);
    RememberBattleChoices();
}

void BattleFlow::SwitchGameSpeed() {
    if (m_game.IsReplaying()) {
        return;  // a replay runs at its own speed
    }
    m_gameSpeed = NextGameSpeed(m_gameSpeed);
    m_2x = m_gameSpeed > 1.0f;
    SetShown(m_active2XIndicator, m_2x);
    // While paused the time scale must stay 0. The new speed is kept and takes effect when
    // PauseUnpauseGame resumes with BattleSpeed.
    if (!m_paused) {
        engine::Time::SetTimeScale(m_gameSpeed);
    }
    RememberBattleChoices();
}

void BattleFlow::ResetGameSpeed() {
    // Outside a battle time runs at normal speed; the player's choice waits
    // for the next battle (ApplyBattleChoices).
    engine::Time::SetTimeScale(1.0f);
}

float BattleFlow::BattleSpeed() const {
    return m_game.IsReplaying() ? ReplayFlow::ReplaySpeed : m_gameSpeed;
}

void BattleFlow::PauseUnpauseGame() {
    m_paused = !m_paused;
    engine::Time::SetTimeScale(m_paused ? 0.0f : BattleSpeed());
    SetShown(m_pauseScreen, m_paused);
    engine::AudioListener::SetPause(m_paused);
}

void BattleFlow::Surrender() {
    if (m_game.IsReplaying()) {
        m_game.Replay().LeaveReplay();  // the pause screen's way out of a replay
        return;
    }
    // Logged before Loss, while the fight is still running; once the battle has ended the input
    // would come too late for its log.
    m_game.Arena().RecordArenaInput(LoggedInput{LoggedInput::Kind::Surrender, 0, -1, -1, false});
    // This is a toggle, so Surrender counts on being called while paused. It brings time and sound
    // back and hides the pause screen before the defeat is shown.
    PauseUnpauseGame();
    Loss();
}

// ---- every frame -------------------------------------------------------------------

void BattleFlow::Update() {
    // A pause stops the replay's steps as well as target taps, since both are handled below.
    if (m_state == GameState::HomeScreen || m_paused) {
        return;
    }
    if (m_game.IsReplaying()) {
        m_game.Replay().StepReplay();
    }
    // Fetched after StepReplay, which may end the replay or change the room; a pointer taken
    // earlier could be stale.
    RoomController* room = m_currRoom.Get();
    // The marker follows the acting combatant for the eyes only.
    if (m_state == GameState::Battle && room != nullptr && BattlePresentation::Shown()) {
        if (const HeroController* current = room->GetCurrentHero()) {
            m_game.Presenter().FollowActingHero(*current);
        }
    }
    if (engine::Input::GetPointerDown() && room != nullptr && room->IsPlayersTurn() && m_state == GameState::Battle &&
        !m_game.IsReplaying()) {
        SelectTappedTarget();
    }
}

void BattleFlow::SelectTappedTarget() {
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
    // The controller is looked up on the collider's own object, so a hit on an object without one
    // selects nothing.
    HeroController* hero = collider != nullptr ? collider->GetComponent<HeroController>() : nullptr;
    if (hero != nullptr) {
        SelectTarget(*hero);
    }
}

void BattleFlow::SelectTarget(HeroController& hero) {
    if (m_game.IsReplaying() || !hero.IsAI() || hero.HasFallen()) {
        return;  // only enemies still standing can be picked, and none in a replay
    }
    // The selection can outlive its combatant, so UseSkill checks HasFallen again when the skill
    // is used.
    m_game.Presenter().SelectTarget(hero);
}
