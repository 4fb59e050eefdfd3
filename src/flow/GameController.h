#pragma once
// The central game-flow component of the game scene; one instance serves the
// whole game. This header declares all of it; each concern is implemented in
// a file of its own (GameControllerCatalogs.cpp: creation and the catalogs;
// GameControllerBattle.cpp: the battle flow's side of a running battle (the
// battle itself is the room's, RoomController); GameControllerBattleView.cpp:
// how the game shows it;
// the units it owns and passes on to: ScreenFlow, the screens and Esc;
// PopupFlow (flow/popups), the dialog and the information popups; MenuFlow,
// the menu's buttons and the sound toggle;
// GameControllerStartup.cpp: the start-up sequence and the user-name screen;
// GameControllerConnectivity.cpp: the network watch and re-login;
// GameControllerArena.cpp: the arena and the player cards;
// the unit ChatFlow (flow/chat): the chat screen, the chat bar and sending).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ArenaOpponent.h"
#include "battle/BattleInputLog.h"
#include "battle/CraftScheme.h"
#include "battle/GameCatalogs.h"
#include "battle/GameLinks.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"
#include "battle/RoomController.h"
#include "flow/MenuFlow.h"
#include "flow/ScreenFlow.h"
#include "flow/chat/ChatFlow.h"
#include "flow/popups/PopupFlow.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/FrontEnd.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"
#include "platform/engine/PerEngine.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileFlowLinks.h"
#include "profile/records/GalaxyLocation.h"
#include "services/Status.h"

class FloatingText;
class GameController : public engine::Component,
                       public CatalogLinks,
                       public BattleObserver,
                       public BattleView,
                       public ProfileFlowLinks {
public:
    // One type with the profile's per-location level counts.
    using GalaxyLocation = ::GalaxyLocation;
    enum class GameState { HomeScreen = 0, Transition = 1, Battle = 2, Results = 3, Dialog = 4 };

    // The catalogs' names, as the rest of the game knows them (GameCatalogs).
    static constexpr const auto& LocationLoadOrder = GameCatalogs::LocationLoadOrder;
    static std::string_view LocationName(GalaxyLocation location) { return GameCatalogs::LocationName(location); }
    static std::string LocationFolder(GalaxyLocation location) { return GameCatalogs::LocationFolder(location); }
    static constexpr std::string_view ItemsFolder = GameCatalogs::ItemsFolder;
    static constexpr std::string_view CraftSchemesFolder = GameCatalogs::CraftSchemesFolder;
    // Loaded by these paths at the game's start; the content checker requires them.
    static constexpr std::string_view GameScenePath = "Prefabs/Scenes/Game";
    static constexpr std::string_view DefaultSkyPath = "Prefabs/Materials/Sky_Default";

    // The one game controller: the first one created.
    // The running engine's game controller.
    inline static engine::PerEngine<GameController*> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // ---- catalog lookups (GameCatalogs, loaded on creation from the content
    // and this scene's hero and arena lists; first match in catalog order;
    // null when none) ----
    const GameCatalogs& Catalogs() const { return m_catalogs; }
    std::shared_ptr<ItemData> GetItemByID(int id) const override { return m_catalogs.GetItemByID(id); }
    HeroController* GetHeroByID(int id) const override { return m_catalogs.GetHeroByID(id); }
    std::shared_ptr<CraftScheme> GetCraftSchemeForItem(const ItemData& item) const;
    std::shared_ptr<CraftScheme> GetCraftSchemeForItem(int itemID) const;
    const std::vector<std::shared_ptr<CraftScheme>>& GetCraftSchemes() const { return m_catalogs.GetCraftSchemes(); }
    // The workbench sorts the catalog in place (it keeps that order afterwards).
    std::vector<std::shared_ptr<CraftScheme>>& CraftSchemesForSorting() { return m_catalogs.CraftSchemesForSorting(); }
    // Items missing from the catalog count as armor enhancements.
    bool CompareItemsTypes(int id1, int id2) const;
    bool CompareItemsTypes(ItemData::ItemType type, int itemID) const override {
        return m_catalogs.CompareItemsTypes(type, itemID);
    }
    // One entry per squad slot of the profile, empty slots kept as null.
    std::vector<HeroController*> GetSquadHeroes() const;
    std::vector<engine::GameObject*> GetSquadHeroesPrefabs() const;
    const std::vector<engine::Handle<engine::GameObject>>& GetPlayerHeroes() const { return m_playerHeroes; }
    const std::vector<engine::Handle<engine::GameObject>>& GetLevels(GalaxyLocation location) const {
        return m_catalogs.GetLevels(location);
    }
    const std::vector<engine::Handle<engine::GameObject>>& GetArenaLevels() const { return m_arenaLevels; }
    const std::vector<std::shared_ptr<ItemData>>& GetItems() const { return m_catalogs.GetItems(); }

    const std::vector<engine::Color>& RarityColors() const override { return m_rarityColors; }
    engine::Color BuffColor() const override { return m_buffColor; }
    engine::Color DebuffColor() const override { return m_debuffColor; }
    bool IsSoundEnabled() const { return m_menu.IsSoundEnabled(); }
    const std::shared_ptr<engine::Material>& DefaultSkybox() const { return m_defaultSkybox; }
    void SetLoadingText(const std::string& text) { m_screens.SetLoadingText(text); }

    // ---- battle flow ----
    // Starts the campaign battle of a level; a negative index is the next
    // level to play. Fails, changing nothing, for a level the location does
    // not have or whose room template is missing or holds no room.
    services::Status LoadLevel(GalaxyLocation location, int levelIdx);
    // For the player's buttons: a failure is logged and told to the player,
    // who stays where they were. False when the battle did not load.
    bool LoadLevelOrLog(GalaxyLocation location, int levelIdx);
    // Loads arena room `roomIdx` with the opponent's squad as the enemy team;
    // an opponent whose squad holds no hero leaves the room's own enemies in
    // place. Fails, changing nothing, for a room out of range or a missing
    // room template.
    services::Status LoadArenaRoom(int roomIdx, const ArenaOpponent& opponent);
    // A battle that could not be loaded: logged, and told in the information popup.
    void TellBattleRefused(const services::Status& refusal);
    // Destroys the battle room and stops the turn advances (the way back to
    // the ship builds on it).
    void CloseRoom();
    void UseSkill(int number);
    void SwitchAutoBattle();
    void SwitchGameSpeed();
    void PauseUnpauseGame();
    void Surrender();
    void HeroesReady();
    void HideActiveHeroIndicator();
    std::vector<engine::GameObject*> GetSkillsButtons() const;

    // The running battle is the current room's (RoomController); these pass
    // on to it, for the game's other parts and its tests.
    void TransitionEnd();
    void NextTurn(bool forced);
    void ActionStarted();
    void ActionEnded();
    void RepeatCurrHeroTurn(HeroController& hero);
    // Outside a battle the fallen combatant still counts for the challenge.
    void RemoveHero(HeroController& hero, float delay);
    // Ends the running battle won or lost (a later report changes nothing).
    void Win();
    void Loss();

    // What the battle reports (BattleObserver).
    void SquadArrived() override;
    void HeroRemoved(const HeroController& hero, float delay) override;
    void BattleEnded(BattleOutcome outcome) override;

    // How the battle is shown (BattleView, GameControllerBattleView.cpp).
    void ShowDamageText(int damage, bool critical, glm::vec3 pos) override;
    void ShowHealingText(int healing, glm::vec3 pos) override;
    void ShowBuffText(const std::string& txt, glm::vec3 pos) override;
    void ShowSkillButtons(const HeroController& hero) override;
    void HideSkillButtons() override;
    void RefreshSkillButton(int number, const Skill& skill) override;
    void ShowActiveHeroIndicator() override;
    void ClearTargetSelection() override;
    void ResetSkybox() override;

    enum class BattleResult { None, Won, Lost };
    bool IsBattleStarted() const { return m_state == GameState::Battle; }
    bool AutoBattle() const;
    bool IsPaused() const { return m_paused; }
    bool IsArenaFight() const { return m_arenaFight; }
    bool Is2x() const { return m_2x; }  // a raised speed (2x or 3x) is on
    float GameSpeed() const { return m_gameSpeed; }
    // The speed after `speed` on the speed button: 1x, 2x, 3x, then 1x again.
    static float NextGameSpeed(float speed);
    static constexpr float MaxGameSpeed = 3.0f;
    // Preference keys that keep auto battle and the speed across launches.
    static constexpr const char* AutoBattlePreference = "autoBattle";
    static constexpr const char* GameSpeedPreference = "gameSpeed";
    // Aims at `hero` as a tap on it does (enemies still standing only).
    void SelectTarget(HeroController& hero);
    bool IsActionRunning() const;
    bool IsNextTurnQueued() const;
    GameState State() const { return m_state; }
    RoomController* CurrentRoom() const { return m_currRoom.Get(); }
    GalaxyLocation CurrentLocation() const { return m_currLocation; }
    int CurrentLevelIndex() const { return m_currLevelIdx; }
    HeroController* SelectedHero() const { return m_selectedHero.Get(); }
    // The result of the current or last battle, set once by Win or Loss.
    BattleResult LastBattleResult() const { return m_battleResult; }

    // Floating texts: "-25!" for a critical 25, "+12", a buff's name.
    static std::string DamageText(int damage, bool critical);
    static std::string HealingText(int healing);
    static constexpr float TurnAdvanceDelay = RoomController::TurnAdvanceDelay;

    // ---- the ship ----
    // Back to the ship hub (see GameControllerBattle.cpp); `returnBack`: the
    // player comes back from a screen rather than arriving.
    void GoToShip(bool returnBack);
    // The result screens' buttons.
    void RestartLevel();
    void NextLevel();
    void SavePlayerProfile();
    // Experience the last victory gave the hero (the victory screen replays it).
    int LastExperienceGain(int heroId) const {
        const auto it = m_lastExpGains.find(heroId);
        return it != m_lastExpGains.end() ? it->second : 0;
    }
    PlayerProfile* GetPlayerProfile() const { return m_playerProfile.Get(); }

    // ---- screens (ScreenFlow: each open shows its screen, each close hides it) ----
    // The units below are made with the controller, in this order (each
    // unit is handed the ones before it).
    ScreenFlow& Screens() { return m_screens; }
    const ScreenFlow& Screens() const { return m_screens; }
    void OpenHeroesScreen() { m_screens.OpenHeroesScreen(); }
    void CloseHeroesScreen() { m_screens.CloseHeroesScreen(); }
    bool IsHeroesScreenOpened() const { return m_screens.IsHeroesScreenOpened(); }
    void OpenCraftScreen() { m_screens.OpenCraftScreen(); }
    void CloseCraftScreen() { m_screens.CloseCraftScreen(); }
    bool IsCraftScreenOpened() const { return m_screens.IsCraftScreenOpened(); }
    void OpenLevelSelectionScreen() { m_screens.OpenLevelSelectionScreen(); }
    void CloseLevelSelectionScreen() { m_screens.CloseLevelSelectionScreen(); }
    bool IsLevelSelectionScreenOpened() const { return m_screens.IsLevelSelectionScreenOpened(); }
    void OpenMap() { m_screens.OpenMap(); }
    void CloseMap() { m_screens.CloseMap(); }
    bool IsMapOpened() const { return m_screens.IsMapOpened(); }
    void OpenMenu() { m_screens.OpenMenu(); }
    void CloseMenu() { m_screens.CloseMenu(); }
    void OpenTavern() { m_screens.OpenTavern(); }
    void CloseTavern() { m_screens.CloseTavern(); }
    void OpenAchievements() { m_screens.OpenAchievements(); }
    void CloseAchievements() { m_screens.CloseAchievements(); }
    void OpenStorage() { m_screens.OpenStorage(); }
    void CloseStorage() { m_screens.CloseStorage(); }
    void OpenDailyRewards() { m_screens.OpenDailyRewards(); }
    void CloseDailyRewards() { m_screens.CloseDailyRewards(); }
    void CloseLeaderboard() { m_screens.CloseLeaderboard(); }
    // ---- management screens opened with arguments (ScreenFlow) ----
    void OpenStorage(ItemData::ItemType itemTypeFilter, std::shared_ptr<HeroData> heroData, int selectedItemID) {
        m_screens.OpenStorage(itemTypeFilter, std::move(heroData), selectedItemID);
    }
    void OpenHeroEquipScreen(std::shared_ptr<HeroData> hero, std::function<void()> callback) {
        m_screens.OpenHeroEquipScreen(std::move(hero), std::move(callback));
    }
    void CloseHeroEquipScreen() { m_screens.CloseHeroEquipScreen(); }
    bool IsAnyPopupOpened() const { return m_screens.IsAnyPopupOpened(); }

private:
    ScreenFlow m_screens{*this};

public:
    // ---- dialogs and popups (PopupFlow) ----
    PopupFlow& Popups() { return m_popups; }
    const PopupFlow& Popups() const { return m_popups; }
    void ShowDialog(const std::string& msg, std::function<void()> callback, bool skipAnim, bool twoButtons,
                    const std::string& acceptButtonText) {
        m_popups.ShowDialog(msg, std::move(callback), skipAnim, twoButtons, acceptButtonText);
    }
    void ShowMessage(const std::string& title, const std::string& message) override {
        m_popups.ShowMessage(title, message);
    }
    void ShowSkillInfo(const Skill& skill) { m_popups.ShowSkillInfo(skill); }
    void ShowSkillInfo(int number) { m_popups.ShowSkillInfo(CurrentRoom(), number); }
    void ShowItemInfo(const std::shared_ptr<ItemData>& item, const std::string& title, const std::string& desc,
                      std::shared_ptr<engine::Sprite> icon) {
        m_popups.ShowItemInfo(item, title, desc, std::move(icon));
    }
    void HideInfoPopup() { m_popups.HideInfoPopup(); }
    void RefreshInventory() { m_screens.RefreshInventory(); }

private:
    PopupFlow m_popups{m_screens};

public:
    // ---- the menu (MenuFlow) ----
    MenuFlow& Menu() { return m_menu; }
    void ChangeSoundState() { m_menu.ChangeSoundState(); }
    void ShowCredits() { m_menu.ShowCredits(); }
    void OpenDiscord() { m_menu.OpenDiscord(); }
    void OpenFacebook() { m_menu.OpenFacebook(); }
    void CloseGame() override { m_menu.CloseGame(); }
    void OpenLeaderboardScreen() override { m_screens.OpenLeaderboardScreen(); }

private:
    MenuFlow m_menu{m_popups, m_playerProfile};

public:
    // ---- start-up ----
    // A message for the player that stays until closed (a damaged save set
    // aside, say), under any dialog raised meanwhile.
    void ShowNotice(const std::string& message);
    // Runs again the start-up step that could not complete.
    void RetryStartup();
    // Re-opens the online services before a retry (the client sets it).
    void SetBackendRestarter(std::function<void()> restart) { m_restartBackend = std::move(restart); }
    static constexpr float StartupStepTimeout = 20.0f;  // real seconds before a stuck step is reported
    void SetStartupStepTimeout(float seconds) { m_startupStepTimeout = seconds; }
    bool IsStartupDone() const { return m_startupDone; }

    // ---- user name ----
    void OpenUserNameScreen();
    void CheckEnteredUsername(const std::string& text);
    // Applies the typed name; a name shorter than MinUserNameLength is refused with the reason.
    void SetUserName();
    static constexpr int MinUserNameLength = 2;

    // ---- connectivity ----
    void CheckInternetConnection();
    void TryWaitForConnection();
    void Relog();
    int ConnectionWaitingCount() const { return m_connectionWaitingCount; }

    // ---- galaxy map, travel and the challenge bar (GameControllerTravel.cpp) ----
    // True when the current level is the last one of its location.
    bool IsLastRoomLevel() const;
    // The map's destinations: each Try shows the destination's travel dialog
    // (Mars only until its first level is won), whose "TRAVEL" runs the
    // destination's Travel. Every campaign location opens its level selection.
    void TryTravelToMars();
    void TravelToMars();
    void TryTravelToEarth();
    void TravelToEarth();
    void TryTravelToProximaB();
    void TravelToProximaB();
    void TryTravelToForge();
    void TravelToForge();
    void TryTravelToStationPegasus();
    void TravelToStationPegasus();
    void TryTravelToLaguna();
    void TravelToLaguna();
    void ShowTravelDialog(const std::string& msg, std::function<void()> callback);
    // The travel dialog of a campaign location whose `completedLevels` levels are won.
    static std::string TravelText(GalaxyLocation location, int completedLevels);
    static constexpr const char* EarthTravelText =
        "Earth \u2013 the first home of Mankind with almost perfect planetary protection. Here you can fight on "
        "Arena against other commanders.";
    // The battle room of every level of the location, in level order.
    std::vector<RoomController*> GetLocationLevels(GalaxyLocation location) const;
    void ShowChallengeInfo();
    // Pays out a reached challenge goal (at most one per call) and redraws the bar.
    void RefreshChallengeBar();
    bool IsChallengeCoinFlying() const { return m_challengeCoinFlying; }

    // ---- squad screen ----
    // Shows the squad screen; applying a squad runs `callback` (it replaces an earlier one).
    void OpenSquadScreen(std::function<void()> callback);
    void CloseSquadScreen();
    bool IsSquadScreenOpened() const;

    // ---- the arena and player cards ----
    // Shows the arena screen and (re)starts the opponent search.
    void OpenArena();
    // Stops the opponent search and hides the arena screen.
    void CloseArena();
    // Fights `opponent` (an opponent row's fight button).
    void StartArenaFight(const OpponentData& opponent);
    const OpponentData& CurrentArenaOpponent() const { return m_currArenaOpponent; }
    void OpenPlayerInfo(const OpponentData& info);
    void ClosePlayerInfo();

    // ---- replays of past arena fights (GameControllerReplay.cpp) ----
    // REPLAY on a fight of the arena screen's history: reads the fight's log
    // and plays it; a log that cannot be played is told on the arena screen.
    void ReplayArenaFight(const online::ArenaFightRecord& fight);
    // Plays a fight's log (its JSON text) in the window. Fails, changing
    // nothing, for a damaged log, one of other content, or a room or hero
    // this game does not have.
    services::Status StartReplay(const std::string& logJson);
    bool IsReplaying() const { return m_replay != nullptr; }
    // LEAVE, Esc or BACK TO THE ARENA: the replay ends and the arena screen opens.
    void LeaveReplay();
    static std::string ReplayResultText(bool won);
    static constexpr float ReplaySpeed = 2.0f;
    // The speed the battle runs at: the player's, or a replay's.
    float BattleSpeed() const;
    static constexpr float ReplayLogWaitSeconds = 15.0f;  // real seconds
    engine::Handle<engine::GameObject> m_replayHud;
    engine::Handle<engine::GameObject> m_replayResultScreen;

    // ---- the chat (ChatFlow) ----
    ChatFlow& Chat() { return m_chat; }
    const ChatFlow& Chat() const { return m_chat; }
    void OpenCloseChat() { m_chat.OpenCloseChat(); }
    void RefreshChat() { m_chat.RefreshChat(); }
    void SendChatMessage() { m_chat.SendChatMessage(); }

private:
    ChatFlow m_chat{*this, m_playerProfile, m_popups};

public:
    // ---- editor fields: catalogs ----
    std::vector<engine::Handle<engine::GameObject>> m_playerHeroes;  // the hero catalog, in id order
    std::vector<engine::Handle<engine::GameObject>> m_arenaLevels;
    std::vector<engine::Color> m_rarityColors;  // indexed by rarity value
    engine::Color m_buffColor;
    engine::Color m_debuffColor;

    // ---- editor fields: battle ----
    engine::Handle<engine::GameObject> m_baseRoom;  // the ship hub room
    engine::Handle<engine::GameObject> m_activeHeroIndicator;
    engine::Handle<engine::GameObject> m_floatingTextDamage;
    engine::Handle<engine::GameObject> m_floatingTextHealing;
    engine::Handle<engine::GameObject> m_floatingTextBuff;
    engine::Handle<engine::GameObject> m_skillsPanel;
    std::vector<engine::Handle<engine::GameObject>> m_skillButtons;  // one per skill slot
    engine::Handle<engine::Button> m_surrenderButton;
    engine::Handle<engine::GameObject> m_autoBattleIndicator;
    engine::Handle<engine::GameObject> m_active2XIndicator;
    engine::Handle<engine::GameObject> m_pauseScreen;
    engine::Handle<engine::GameObject> m_victoryScreen;
    engine::Handle<engine::GameObject> m_loseScreen;
    engine::Handle<engine::GameObject> m_arenaLoseScreen;

    // ---- editor fields: screens and popups ----
    engine::Handle<PlayerProfile> m_playerProfile;
    engine::Handle<engine::GameObject> m_topPanel;
    engine::Handle<engine::GameObject> m_squadScreen;
    engine::Handle<engine::GameObject> m_arenaScreen;
    engine::Handle<engine::GameObject> m_playerInfoScreen;
    engine::Handle<engine::GameObject> m_userNameScreen;
    engine::Handle<engine::InputField> m_userNameInputField;
    engine::Handle<engine::Text> m_userNameInputPlaceholder;
    engine::Handle<engine::Button> m_nameApplyButton;
    bool m_nameRefusalBound = false;  // APPLY's refused taps reach SetUserName
    engine::Handle<engine::GameObject> m_reconnectScreen;
    engine::Handle<engine::GameObject> m_noConnectionScreen;
    engine::Handle<engine::GameObject> m_startupErrorScreen;
    engine::Handle<engine::Text> m_startupErrorText;
    // The challenge bar of the top panel; the coin copy flies to the money icon at a payout.
    engine::Handle<engine::Slider> m_challengeBar;
    engine::Handle<engine::Text> m_challengeLabel;
    engine::Handle<engine::RectTransform> m_challengeBarCoin;
    engine::Handle<engine::GameObject> m_challengeBarCoinCopy;
    engine::Handle<engine::GameObject> m_moneyIcon;

private:
    void ResetGameSpeed();
    // Auto battle and the speed as the player left them (GameControllerBattleChoices.cpp).
    void RestoreBattleChoices();
    void ApplyBattleChoices();
    void RememberBattleChoices() const;
    void ReplaceRoom(const engine::GameObject* roomTemplate);
    void SelectTappedTarget();
    FloatingText* SpawnFloatingText(const engine::Handle<engine::GameObject>& prefab, const std::string& text,
                                    glm::vec3 pos);
    static bool IsFirstFightDone();

    engine::Handle<RoomController> m_currRoom;
    GalaxyLocation m_currLocation = GalaxyLocation::Spaceship;
    int m_currLevelIdx = 0;
    GameState m_state = GameState::HomeScreen;
    engine::Handle<HeroController> m_selectedHero;
    bool m_paused = false;
    bool m_arenaFight = false;
    // FIGHT was pressed: the arena's answer (the fight's seed) is awaited.
    std::optional<online::Task<std::uint64_t>> m_arenaOpening;
    bool m_2x = false;
    float m_gameSpeed = 1.0f;
    bool m_autoBattle = false;  // the player's auto-battle choice; the running room follows it
    BattleResult m_battleResult = BattleResult::None;
    // The flow's side of the result: the victory's rewards and screens, or the defeat's.
    void FinishVictory();
    void FinishDefeat();
    // Records `result`; false for a later report, which is ignored.
    bool ReportResult(BattleResult result);
    // The profile when a player plays (the simulator's scene keeps it asleep).
    PlayerProfile* ActiveProfile() const;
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
    static constexpr float VictorySaveWaitSeconds = 5.0f;
    int m_currExpReward = 0;
    int m_currMoneyReward = 0;
    int m_currItemReward = -1;
    int m_lastRatingChange = 0;         // of the last arena result: + won, - lost
    int m_lastExpGain = 0;              // each squad hero's experience from the last victory
    std::map<int, int> m_lastExpGains;  // hero id: experience the last victory gave it
    OpponentData m_currArenaOpponent;

    void RegisterOperations();

    // Start-up.
    engine::Coroutine AwaitForProfile(bool skipSignIn);
    engine::Coroutine WaitForSignIn(bool relog);
    engine::Coroutine AwaitStep(std::function<bool()> done, std::string what);
    void GetProfileData();
    void ShowStartupError(const std::string& what);
    bool IsPlayerActing() const;
    bool m_startupDone = false;
    float m_startupStepTimeout = StartupStepTimeout;
    bool m_startupSkipSignIn = false;
    std::function<void()> m_restartBackend;

    // Connectivity.
    engine::Coroutine AwaitForConnection();
    int m_connectionWaitingCount = 0;

    // Arena.
    void RunArenaLevel();
    // Waits for the arena to open the fight and answer its seed.
    engine::Coroutine OpenArenaFight();
    // Loads an arena room for the fight against the current opponent, fought with `seed`.
    void LoadArenaFight(std::uint64_t seed);
    // The arena fight's input log (GameControllerArenaLog.cpp): begun when
    // the room is loaded, filled where the player's inputs are taken, and
    // handed to the profile with the result, which sends it to be refereed.
    void BeginArenaLog(std::uint64_t seed, int roomIdx, const ArenaOpponent& opponent);
    void RecordArenaInput(LoggedInput input);
    void HandOverArenaLog();
    static int EnemyPlace(const RoomController& room, const HeroController* target);
    std::optional<BattleInputLog> m_arenaLog;
    engine::Coroutine ArenaLoadingCoroutine();
    engine::CoroutineHandle m_matchmakingCoroutine;

    // Replays (GameControllerReplay.cpp).
    struct ArenaReplay;
    std::shared_ptr<ArenaReplay> m_replay;  // while a replay runs
    engine::Coroutine ReplayLoadingCoroutine();
    engine::CoroutineHandle m_replayLoading;
    // After every frame of a replay: the log's inputs that are due.
    void StepReplay();
    void FinishReplay(BattleOutcome outcome);
    // Takes the replay's HUD, profile link and seed away; false when none ran.
    bool EndReplay();

    GameCatalogs m_catalogs;
    std::shared_ptr<engine::Material> m_defaultSkybox;

    // Travel and the challenge bar.
    void TravelToLocation(GalaxyLocation location);
    void TryTravelTo(GalaxyLocation location, void (GameController::*travel)());
    int CompletedLevels(GalaxyLocation location) const;
    // A fallen enemy counts towards the challenge.
    void CountChallengeKill(const HeroController& hero);
    engine::Coroutine ChallengeCoinAnim();
    engine::CoroutineHandle m_challengeCoinAnim;
    bool m_challengeCoinFlying = false;
};
