#pragma once
// The battle flow: which battle room runs (a campaign level, an arena room or
// the ship hub) and the game's state around it, the player's battle controls
// (skills, target, auto battle, speed, pause, surrender) and what a result
// brings (rewards, the result screens, the profile's bookkeeping). Owns the
// battle HUD's and the result screens' editor fields. The battle itself
// (turns, deaths, the result) is the room's (RoomController).

#include <map>
#include <string>

#include "battle/ArenaOpponent.h"
#include "battle/BattleObserver.h"
#include "battle/RoomController.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"
#include "profile/records/GalaxyLocation.h"
#include "services/Status.h"

class GameController;
class PlayerProfile;
struct BalanceInfo;

class BattleFlow {
public:
    enum class GameState { HomeScreen = 0, Transition = 1, Battle = 2, Results = 3, Dialog = 4 };
    enum class BattleResult { None, Won, Lost };

    // The flow reaches the screens, the arena's fight, the replay and the
    // presenter through the game controller: a battle touches all of them.
    explicit BattleFlow(GameController& game) : m_game(game) {}
    BattleFlow(const BattleFlow&) = delete;
    BattleFlow& operator=(const BattleFlow&) = delete;

    void VisitFields(engine::FieldVisitor& v);
    // The game starts on the ship, with auto battle and the speed as the player left them.
    void Start();
    // The running battle's part of every frame.
    void Update();

    // ---- rooms (the game controller's header says what each does) ----
    services::Status LoadLevel(GalaxyLocation location, int levelIdx);
    bool LoadLevelOrLog(GalaxyLocation location, int levelIdx);
    services::Status LoadArenaRoom(int roomIdx, const ArenaOpponent& opponent);
    // The room of a replay, which fills it: no fight of the player's, nothing to record.
    RoomController* LoadReplayRoom(const engine::GameObject* roomTemplate, int roomIdx);
    // A battle that could not be loaded: logged, and told in the information popup.
    void TellBattleRefused(const services::Status& refusal);
    // Destroys the battle room and stops the turn advances.
    void CloseRoom();
    // Drops the room as it stands (a re-login starts the game over).
    void DiscardRoom();
    // Back to the ship hub; a replay ends and an arena fight reopens the arena screen.
    void GoToShip(bool returnBack);
    void RestartLevel();
    void NextLevel();
    void SavePlayerProfile();

    // ---- the running battle ----
    void TransitionEnd();
    void HeroesReady();
    void NextTurn(bool forced);
    void ActionStarted();
    void ActionEnded();
    void RemoveHero(HeroController& hero, float delay);
    void HeroRemoved(const HeroController& hero);
    void Win();
    void Loss();
    void BattleEnded(BattleOutcome outcome);
    // A replay's result: recorded and the battle HUD hidden, nothing granted.
    // False for a later report.
    bool RecordShownResult(BattleResult result);

    // ---- the player's controls ----
    void UseSkill(int number);
    void SwitchAutoBattle();
    void SwitchGameSpeed();
    void PauseUnpauseGame();
    void Surrender();
    void SelectTarget(HeroController& hero);

    // The pause screen or a result screen is up.
    bool IsScreenShown() const;
    GameState State() const { return m_state; }
    RoomController* CurrentRoom() const { return m_currRoom.Get(); }
    GalaxyLocation CurrentLocation() const { return m_currLocation; }
    int CurrentLevelIndex() const { return m_currLevelIdx; }
    BattleResult LastBattleResult() const { return m_battleResult; }
    bool IsActionRunning() const;
    bool IsNextTurnQueued() const;
    bool AutoBattle() const { return m_autoBattle; }
    bool IsPaused() const { return m_paused; }
    bool IsArenaFight() const { return m_arenaFight; }
    bool Is2x() const { return m_2x; }
    float GameSpeed() const { return m_gameSpeed; }
    // The player's speed, or a replay's.
    float BattleSpeed() const;
    int LastExperienceGain(int heroId) const {
        const auto it = m_lastExpGains.find(heroId);
        return it != m_lastExpGains.end() ? it->second : 0;
    }
    static bool IsFirstFightDone();
    // The profile when a player plays (the simulator's scene keeps it asleep).
    PlayerProfile* ActiveProfile() const;

    // The speed after `speed` on the speed button: 1x, 2x, 3x, then 1x again.
    static float NextGameSpeed(float speed);
    static constexpr float MaxGameSpeed = 3.0f;
    static constexpr const char* AutoBattlePreference = "autoBattle";
    static constexpr const char* GameSpeedPreference = "gameSpeed";
    static constexpr float VictorySaveWaitSeconds = 5.0f;

    // Editor fields.
    engine::Handle<engine::GameObject> m_baseRoom;  // the ship hub room
    engine::Handle<engine::GameObject> m_skillsPanel;
    engine::Handle<engine::Button> m_surrenderButton;
    engine::Handle<engine::GameObject> m_autoBattleIndicator;
    engine::Handle<engine::GameObject> m_active2XIndicator;
    engine::Handle<engine::GameObject> m_pauseScreen;
    engine::Handle<engine::GameObject> m_victoryScreen;
    engine::Handle<engine::GameObject> m_loseScreen;
    engine::Handle<engine::GameObject> m_arenaLoseScreen;

private:
    void ReplaceRoom(const engine::GameObject* roomTemplate);
    void SelectTappedTarget();
    void ResetGameSpeed();
    // Auto battle and the speed as the player left them (BattleFlowChoices.cpp).
    void RestoreBattleChoices();
    void ApplyBattleChoices();
    void RememberBattleChoices() const;

    // The result (BattleFlowResults.cpp): the victory's rewards and screens, or the defeat's.
    void FinishVictory();
    void FinishDefeat();
    // Records `result`; false for a later report, which is ignored.
    bool ReportResult(BattleResult result);
    std::string CurrentLevelName() const;
    // Grants the victory's credits, drop, experience, rating and level result and saves them.
    void GrantVictoryRewards(PlayerProfile& profile);
    void GrantExperience(PlayerProfile& profile, const BalanceInfo& balance, int lowCreditBound);
    // The victory screen appears once the back end has stored the victory's
    // save (or after VictorySaveWaitSeconds without an answer).
    void ShowVictoryScreenOnceSaved();
    engine::Coroutine ShowVictoryScreenWhenSaved();
    void ShowVictoryScreen();
    // Writes the rating change of an arena defeat on its screen.
    void ShowArenaLossRating(int before, int after);

    GameController& m_game;
    engine::Handle<RoomController> m_currRoom;
    GalaxyLocation m_currLocation = GalaxyLocation::Spaceship;
    int m_currLevelIdx = 0;
    GameState m_state = GameState::HomeScreen;
    bool m_paused = false;
    bool m_arenaFight = false;
    bool m_2x = false;
    float m_gameSpeed = 1.0f;
    bool m_autoBattle = false;  // the player's auto-battle choice; the running room follows it
    BattleResult m_battleResult = BattleResult::None;
    int m_currExpReward = 0;
    int m_currMoneyReward = 0;
    int m_currItemReward = -1;
    int m_lastRatingChange = 0;         // of the last arena result: + won, - lost
    int m_lastExpGain = 0;              // each squad hero's experience from the last victory
    std::map<int, int> m_lastExpGains;  // hero id: experience the last victory gave it
};
