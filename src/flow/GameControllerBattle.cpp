// The battle flow's side of a running battle: loading a room, opening the
// battle, the player's skill use and battle controls, and what the flow does
// with the result (rewards, results screens, the profile's bookkeeping). The
// turns, deaths and result themselves are the room's (RoomController); what
// the battle shows is in GameControllerBattleView.cpp.

#include <spdlog/spdlog.h>

#include "battle/BattlePresentation.h"
#include "battle/FloatingText.h"
#include "battle/MathHelper.h"
#include "flow/BattleRewards.h"
#include "flow/GameController.h"
#include "flow/ResultScreens.h"
#include "flow/Shown.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

namespace {

constexpr int HeroesLayerMask = 1 << 8;
constexpr float TapRayLength = 100.0f;

}  // namespace

bool GameController::IsFirstFightDone() {
    return GameLinks::Profile().IsFirstFightDone();
}

// ---- loading a room --------------------------------------------------------------

void GameController::ReplaceRoom(const engine::GameObject* roomTemplate) {
    if (RoomController* room = m_currRoom.Get()) {
        // A turn advance still queued from the last battle must not reach this one.
        room->CloseBattle();
        Destroy(&room->GetGameObject());
    }
    m_currRoom = nullptr;
    m_selectedHero = nullptr;
    m_battleResult = BattleResult::None;
    if (roomTemplate == nullptr) {
        return;
    }
    engine::Handle<engine::GameObject> copy = engine::Instantiate(roomTemplate, &GetGameObject());
    m_currRoom = copy ? copy->GetComponent<RoomController>() : nullptr;
    if (RoomController* room = m_currRoom.Get()) {
        room->SetObserver(this);
        room->SetView(this);
        room->SetAutoBattle(m_autoBattle);  // the player's choice carries from battle to battle
    }
}

services::Status GameController::LoadLevel(GalaxyLocation location, int levelIdx) {
    const auto& levels = GetLevels(location);
    if (levelIdx < 0) {
        const int completed = GameLinks::Profile().LocationLevels(static_cast<int>(location));
        levelIdx = std::min(static_cast<int>(levels.size()) - 1, completed);
    }
    const services::Result<const engine::GameObject*> roomTemplate = m_catalogs.FindLevel(location, levelIdx);
    if (!roomTemplate) {
        return roomTemplate.GetStatus();
    }
    m_currLocation = location;
    m_currLevelIdx = levelIdx;
    ReplaceRoom(roomTemplate.Value());
    CloseMap();
    SetShown(m_screens.m_levelSelectionScreen, false);
    m_state = GameState::Transition;
    m_arenaFight = false;
    if (RoomController* room = m_currRoom.Get()) {
        room->SpawnHeroes(GetSquadHeroes(), nullptr);
    }
    if (PlayerProfile* profile = ActiveProfile()) {
        profile->LevelStartEvent(CurrentLevelName());
    }
    return services::Status::Ok();
}

services::Status GameController::LoadArenaRoom(int roomIdx, const ArenaOpponent& opponent) {
    // The scene's own list: the arena rooms may be changed after start-up.
    const std::string index = std::to_string(roomIdx);
    const services::Result<const engine::GameObject*> roomTemplate =
        GameCatalogs::FindRoom(m_arenaLevels, roomIdx, "there is no arena room " + index, "arena room " + index);
    if (!roomTemplate) {
        return roomTemplate.GetStatus();
    }
    m_currLocation = GalaxyLocation::Spaceship;
    m_currLevelIdx = roomIdx;
    ReplaceRoom(roomTemplate.Value());
    if (RoomController* room = m_currRoom.Get()) {
        room->SpawnHeroes(GetSquadHeroes(), &opponent);
    }
    m_state = GameState::Transition;
    m_arenaFight = true;
    return services::Status::Ok();
}

bool GameController::LoadLevelOrLog(GalaxyLocation location, int levelIdx) {
    if (services::Status loaded = LoadLevel(location, levelIdx); !loaded) {
        TellBattleRefused(loaded);
        return false;
    }
    return true;
}

void GameController::TellBattleRefused(const services::Status& refusal) {
    spdlog::error("{}", refusal.Message());
    ShowMessage("The battle cannot start", refusal.Message());
}

void GameController::GoToShip(bool returnBack) {
    // The ship ends a pause (the network lost while paused): the pause
    // screen goes, time and sound come back.
    if (m_paused) {
        m_paused = false;
        engine::AudioListener::SetPause(false);
    }
    // However the ship is reached, a replay ends with it.
    const bool replayed = EndReplay();
    SetShown(m_pauseScreen, false);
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
        m_chat.SetBarShown(true);
    } else {
        OpenUserNameScreen();
    }
    if (m_arenaFight || replayed) {
        OpenArena();
        m_arenaFight = false;
    }
    if (profile->NameChanged() && !returnBack) {
        SetShown(m_screens.m_dailyRewardsScreen, true);
    }
}

void GameController::CloseRoom() {
    StopAllCoroutines();
    EndReplay();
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
    ShowDialog(
        "Commander, your ship is under attack! These aliens are trying to take control of it!",
        [this] { HeroesReady(); }, false, false, "ACCEPT");
}

void GameController::SquadArrived() {
    TransitionEnd();
}

void GameController::HeroesReady() {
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

void GameController::NextTurn(bool forced) {
    if (RoomController* room = m_currRoom.Get()) {
        room->QueueNextTurn(forced);
    }
}

void GameController::ActionStarted() {
    if (RoomController* room = m_currRoom.Get()) {
        room->ActionStarted();
    }
}

void GameController::ActionEnded() {
    if (RoomController* room = m_currRoom.Get()) {
        room->ActionEnded();
    }
}

bool GameController::IsActionRunning() const {
    const RoomController* room = m_currRoom.Get();
    return room != nullptr && room->IsActionRunning();
}

bool GameController::IsNextTurnQueued() const {
    const RoomController* room = m_currRoom.Get();
    return room != nullptr && room->IsNextTurnQueued();
}

bool GameController::AutoBattle() const {
    return m_autoBattle;
}

void GameController::RepeatCurrHeroTurn(HeroController& hero) {
    if (RoomController* room = m_currRoom.Get()) {
        room->RepeatHeroTurn(hero);
    }
}

void GameController::RemoveHero(HeroController& hero, float delay) {
    if (RoomController* room = m_currRoom.Get()) {
        room->RemoveHero(hero, delay);  // reports the kill back (HeroRemoved)
        return;
    }
    CountChallengeKill(hero);
    Destroy(&hero.GetGameObject(), delay);
}

void GameController::HeroRemoved(const HeroController& hero, float /*delay*/) {
    if (m_replay) {
        return;  // a replay counts no kills
    }
    CountChallengeKill(hero);
}

void GameController::Win() {
    if (RoomController* room = m_currRoom.Get()) {
        room->EndBattle(BattleOutcome::Won);  // reports back (BattleEnded)
        return;
    }
    FinishVictory();
}

void GameController::Loss() {
    if (RoomController* room = m_currRoom.Get()) {
        room->EndBattle(BattleOutcome::Lost);
        return;
    }
    FinishDefeat();
}

void GameController::BattleEnded(BattleOutcome outcome) {
    if (m_replay) {
        FinishReplay(outcome);  // shown only: no rewards, saves or result to send
        return;
    }
    if (outcome == BattleOutcome::Won) {
        FinishVictory();
    } else {
        FinishDefeat();
    }
}

void GameController::FinishVictory() {
    if (!ReportResult(BattleResult::Won)) {
        return;
    }
    if (RoomController* room = CurrentRoom(); room != nullptr && BattlePresentation::Shown()) {
        for (HeroController* hero : room->GetPlayerHeroes()) {
            hero->ShowVictory();
        }
    }
    PlayerProfile* profile = ActiveProfile();
    if (profile != nullptr) {
        profile->LevelEndEvent(CurrentLevelName(), true);
    }
    PlayUiSound(SoundType::Victory);
    if (profile == nullptr) {
        return;  // a battle without a player (the simulator): no rewards
    }
    const bool firstFight = !m_arenaFight && !profile->IsFirstFightDone();
    {
        // Everything the victory grants is stored in one write, sent before
        // the victory screen appears.
        ProfileSaveBatch save(*profile);
        GrantVictoryRewards(*profile);
    }
    if (!firstFight) {
        ShowVictoryScreenOnceSaved();
        return;
    }
    ShowDialog(
        "Thank you, commander! You have freed the ship from alien invaders and regain control of it!",
        [this] { ShowVictoryScreenOnceSaved(); }, false, false, "ACCEPT");
}

void GameController::GrantVictoryRewards(PlayerProfile& profile) {
    const BalanceInfo balance = profile.Balance();
    RoomController* room = m_currRoom.Get();
    // Arena rating first: the credit bounds follow the rating after it.
    m_lastRatingChange = 0;
    if (m_arenaFight) {
        const int change =
            rewards::ArenaVictoryRatingChange(balance, profile.ArenaRating(), m_currArenaOpponent.rating);
        m_lastRatingChange = change;
        profile.SetArenaRating(profile.ArenaRating() + change);
        profile.CheckAchievements();
        profile.ChangeOpponentRating(m_currArenaOpponent, -change);
    }
    const rewards::CreditBounds bounds = rewards::ArenaCreditBounds(profile.ArenaRating());
    int draw = 0;
    if (m_arenaFight) {
        draw = bounds.low == bounds.high ? bounds.low : MathHelper::RandomRange(bounds.low, bounds.high);
    } else if (room != nullptr) {
        draw = MathHelper::RandomRange(room->MinMoneyReward(), room->MaxMoneyReward() + 1);
    }
    m_currMoneyReward =
        rewards::GrantedCredits(m_arenaFight ? balance.currencyModArena : balance.currencyModCampaign, draw);
    profile.SetMoney(profile.Money() + m_currMoneyReward);
    profile.MoneyEarnEvent(m_currMoneyReward);
    // Only a campaign room drops an item; an arena victory shows none.
    m_currItemReward = -1;
    if (!m_arenaFight && room != nullptr) {
        m_currItemReward = room->GetRandomDrop();
        if (m_currItemReward >= 0) {
            profile.AddItemToInventory(m_currItemReward, 1);
        }
    }
    GrantExperience(profile, balance, bounds.low);
    m_currExpReward = room != nullptr ? room->ExpReward() : 0;
    if (m_arenaFight) {
        profile.SaveProfile(SaveMode::All);
        return;
    }
    profile.SaveProfile(
        {SaveMode::Money, SaveMode::Heroes, SaveMode::Inventory, SaveMode::Challenge, SaveMode::Locations});
    if (profile.IsFirstFightDone()) {
        int& completed = profile.LocationLevels()[m_currLocation];
        if (m_currLevelIdx == completed) {
            ++completed;
        }
        profile.CheckAchievements();
    } else {
        profile.TutorialEndEvent();
        if (profile.IsSignedIn() && !profile.IsSignedInByEmail()) {
            profile.SetFirstFightDone(true);
            engine::PlayerPrefs::SetInt("firstFightDone", 1);
            engine::PlayerPrefs::Save();
            profile.SaveProfile(SaveMode::All);
        }
    }
    profile.LevelCompleted(static_cast<int>(m_currLocation), m_currLevelIdx, room != nullptr ? room->TurnsCount() : 0,
                           room != nullptr ? room->GetAliveHeroesCount() : 0);
}

void GameController::ShowVictoryScreenOnceSaved() {
    const PlayerProfile* profile = ActiveProfile();
    if (profile == nullptr || !profile->SavesPending()) {
        ShowVictoryScreen();
        return;
    }
    StartCoroutine(ShowVictoryScreenWhenSaved());
}

engine::Coroutine GameController::ShowVictoryScreenWhenSaved() {
    // Bounded: a back end that never answers must not hide the victory.
    const float deadline = engine::Time::RealtimeSinceStartup() + VictorySaveWaitSeconds;
    co_await engine::WaitUntil([this, deadline] {
        const PlayerProfile* profile = ActiveProfile();
        return profile == nullptr || !profile->SavesPending() || engine::Time::RealtimeSinceStartup() >= deadline;
    });
    ShowVictoryScreen();
}

void GameController::GrantExperience(PlayerProfile& profile, const BalanceInfo& balance, int lowCreditBound) {
    const RoomController* room = m_currRoom.Get();
    const int alive = room != nullptr ? room->GetAliveHeroesCount() : 0;
    const int gain = m_arenaFight
                         ? rewards::ArenaExperience(balance, lowCreditBound, alive)
                         : rewards::CampaignExperience(balance, room != nullptr ? room->ExpReward() : 0, alive);
    m_lastExpGain = gain;
    m_lastExpGain = gain;
    for (HeroController* hero : GetSquadHeroes()) {
        if (hero == nullptr) {
            continue;  // an empty or unknown squad slot
        }
        // The catalog's template, bound to its record, gains the experience.
        hero->SetHeroData(profile.GetHeroData(hero->ID()));
        hero->SetExperience(hero->Experience() + gain);
        m_lastExpGains[hero->ID()] = gain;
    }
}

void GameController::ShowVictoryScreen() {
    SetShown(m_victoryScreen, true);
    if (!m_victoryScreen) {
        return;
    }
    const RoomController* room = m_currRoom.Get();
    for (const auto& component : m_victoryScreen->Components()) {
        if (auto* screen = dynamic_cast<VictoryResult*>(component.get())) {
            screen->SetStarsCount(room != nullptr ? room->GetAliveHeroesCount() : 0,
                                  m_currLocation == GalaxyLocation::Spaceship);
            // An arena fight has no base experience to count up first.
            screen->SetRewards(m_arenaFight ? m_lastExpGain : m_currExpReward, m_lastExpGain, m_currMoneyReward,
                               m_currItemReward);
            const PlayerProfile* profile = ActiveProfile();
            const int rating = profile != nullptr ? profile->ArenaRating() : 0;
            screen->SetRatingChange(m_arenaFight, rating - m_lastRatingChange, rating);
        }
    }
}

void GameController::FinishDefeat() {
    if (!ReportResult(BattleResult::Lost)) {
        return;
    }
    PlayerProfile* profile = ActiveProfile();
    if (profile != nullptr) {
        profile->LevelEndEvent(CurrentLevelName(), false);
    }
    PlayUiSound(SoundType::Loss);
    if (profile != nullptr) {
        if (m_arenaFight) {
            const int change =
                rewards::ArenaLossRatingChange(profile->Balance(), profile->ArenaRating(), m_currArenaOpponent.rating);
            const int before = profile->ArenaRating();
            profile->SetArenaRating(before - change);
            profile->ChangeOpponentRating(m_currArenaOpponent, change);
            m_lastRatingChange = -change;
            ShowArenaLossRating(before, profile->ArenaRating());
        }
        profile->SaveProfile(SaveMode::All);
    }
    SetShown(m_arenaFight ? m_arenaLoseScreen : m_loseScreen, true);
}

void GameController::ShowArenaLossRating(int before, int after) {
    engine::GameObject* screen = m_arenaLoseScreen.Get();
    engine::GameObject* label = screen != nullptr ? screen->FindChild("Panel/RatingLabel") : nullptr;
    if (label == nullptr) {
        return;
    }
    if (auto* text = label->GetComponent<engine::Text>()) {
        text->text = RatingChangeText(before, after);
        label->SetActive(true);
    }
}

bool GameController::ReportResult(BattleResult result) {
    if (m_state == GameState::Results) {
        return false;  // reported once
    }
    // Auto battle and the speed stay as the player set them for the next
    // battle (ApplyBattleChoices shows them again); the results are shown at
    // normal speed.
    SetShown(m_autoBattleIndicator, false);
    ResetGameSpeed();
    m_state = GameState::Results;
    m_battleResult = result;
    HandOverArenaLog();
    return true;
}

PlayerProfile* GameController::ActiveProfile() const {
    PlayerProfile* profile = m_playerProfile.Get();
    return profile != nullptr && profile->GetGameObject().ActiveInHierarchy() ? profile : nullptr;
}

std::string GameController::CurrentLevelName() const {
    return "level_" + std::string(LocationName(m_currLocation)) + "_" + std::to_string(m_currLevelIdx);
}

void GameController::RestartLevel() {
    SetShown(m_victoryScreen, false);
    SetShown(m_loseScreen, false);
    LoadLevelOrLog(m_currLocation, m_currLevelIdx);
}

void GameController::NextLevel() {
    SetShown(m_victoryScreen, false);
    SetShown(m_loseScreen, false);
    if (m_currLocation == GalaxyLocation::Spaceship) {
        GoToShip(true);
        return;
    }
    const int last = static_cast<int>(GetLevels(m_currLocation).size()) - 1;
    LoadLevelOrLog(m_currLocation, std::min(last, m_currLevelIdx + 1));
}

void GameController::SavePlayerProfile() {
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        profile->SaveProfile(SaveMode::All);
    }
}

// ---- the player's controls ---------------------------------------------------------

void GameController::UseSkill(int number) {
    if (m_state != GameState::Battle || m_replay) {
        return;
    }
    if (RoomController* room = m_currRoom.Get()) {
        // A selection whose combatant has died (or is falling) reads as none.
        HeroController* target = m_selectedHero.Get();
        target = target != nullptr && !target->HasFallen() ? target : nullptr;
        const bool awaited = room->AwaitsPlayerChoice();
        const LoggedInput choice{LoggedInput::Kind::Skill, 0, number, EnemyPlace(*room, target), false};
        room->UseSkill(number, target);
        if (awaited && !room->AwaitsPlayerChoice()) {
            RecordArenaInput(choice);
        }
    }
}

void GameController::SwitchAutoBattle() {
    RoomController* room = m_currRoom.Get();
    if (m_replay || room == nullptr || !room->SwitchAutoBattle()) {
        return;  // a replay's auto battle is the log's
    }
    m_autoBattle = room->AutoBattle();
    RecordArenaInput(LoggedInput{LoggedInput::Kind::Auto, 0, -1, -1, m_autoBattle});
    SetShown(m_autoBattleIndicator, m_autoBattle);
    RememberBattleChoices();
}

void GameController::SwitchGameSpeed() {
    if (m_replay) {
        return;  // a replay runs at its own speed
    }
    m_gameSpeed = NextGameSpeed(m_gameSpeed);
    m_2x = m_gameSpeed > 1.0f;
    SetShown(m_active2XIndicator, m_2x);
    if (!m_paused) {
        engine::Time::SetTimeScale(m_gameSpeed);
    }
    RememberBattleChoices();
}

void GameController::ResetGameSpeed() {
    // Outside a battle time runs at normal speed; the player's choice waits
    // for the next battle (ApplyBattleChoices).
    engine::Time::SetTimeScale(1.0f);
}

void GameController::PauseUnpauseGame() {
    m_paused = !m_paused;
    engine::Time::SetTimeScale(m_paused ? 0.0f : BattleSpeed());
    SetShown(m_pauseScreen, m_paused);
    engine::AudioListener::SetPause(m_paused);
}

void GameController::Surrender() {
    if (m_replay) {
        LeaveReplay();  // the pause screen's way out of a replay
        return;
    }
    RecordArenaInput(LoggedInput{LoggedInput::Kind::Surrender, 0, -1, -1, false});
    PauseUnpauseGame();
    Loss();
}

// ---- every frame -------------------------------------------------------------------

void GameController::Update() {
    m_chat.TickCooldown(engine::Time::UnscaledDeltaTime());
    if (!IsShown(m_reconnectScreen) && !IsShown(m_noConnectionScreen) && IsFirstFightDone()) {
        CheckInternetConnection();
    }
    if (engine::Input::GetBackDown()) {
        m_screens.CloseTopmost();
    }
    if (m_state == GameState::HomeScreen || m_paused) {
        return;
    }
    if (m_replay) {
        StepReplay();
    }
    RoomController* room = m_currRoom.Get();
    // The marker follows the acting combatant for the eyes only.
    if (m_state == GameState::Battle && room != nullptr && BattlePresentation::Shown()) {
        const HeroController* current = room->GetCurrentHero();
        engine::GameObject* marker = m_activeHeroIndicator.Get();
        if (current != nullptr && marker != nullptr) {
            const glm::vec3 at = current->GetTransform().Position();
            const glm::vec3 own = marker->GetTransform().Position();
            marker->GetTransform().SetPosition(glm::vec3(at.x, own.y, at.z));
        }
    }
    if (engine::Input::GetPointerDown() && room != nullptr && room->IsPlayersTurn() && m_state == GameState::Battle &&
        !m_replay) {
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
    if (hero != nullptr) {
        SelectTarget(*hero);
    }
}

void GameController::SelectTarget(HeroController& hero) {
    if (m_replay || !hero.IsAI() || hero.HasFallen()) {
        return;  // only enemies still standing can be picked, and none in a replay
    }
    m_selectedHero = &hero;
    hero.ShowArrow(true);
}
