#pragma once
// The central game-flow component of the game scene; one instance serves the
// whole game. It is a façade: each concern is a unit of its own, which the
// sections below pass on to under the game's names (GameController.cpp holds
// only the controller's own life and the catalog lookups):
//   BattleFlow       the running battle, its result and rewards, auto battle,
//                    speed and pause;
//   BattlePresenter  how a battle is shown;
//   ArenaFlow        the arena, its fights and their input logs;
//   ReplayFlow       replays of past arena fights;
//   ScreenFlow       the screens and Esc;
//   PopupFlow        the dialog and the information popups (flow/popups);
//   MenuFlow         the menu's buttons and the sound toggle;
//   StartupFlow      the start-up sequence, the user-name screen, the network
//                    watch and re-login (flow/startup);
//   TravelFlow       the galaxy map's destinations, the squad screen and the
//                    challenge bar (flow/travel);
//   ChatFlow         the chat screen, the chat bar and sending (flow/chat).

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
#include "flow/ArenaFlow.h"
#include "flow/BattleFlow.h"
#include "flow/BattlePresenter.h"
#include "flow/MenuFlow.h"
#include "flow/ReplayFlow.h"
#include "flow/ScreenFlow.h"
#include "flow/chat/ChatFlow.h"
#include "flow/popups/PopupFlow.h"
#include "flow/startup/StartupFlow.h"
#include "flow/travel/TravelFlow.h"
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
    using GameState = BattleFlow::GameState;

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

    // ---- battle flow (BattleFlow, BattlePresenter) ----
    // The game controller is the room's BattleObserver and BattleView: the
    // room keeps one listener, and the calls below pass on to the units.
    BattleFlow& Battle() { return m_battle; }
    const BattleFlow& Battle() const { return m_battle; }
    BattlePresenter& Presenter() { return m_presenter; }
    const BattlePresenter& Presenter() const { return m_presenter; }
    // Starts the campaign battle of a level; a negative index is the next
    // level to play. Fails, changing nothing, for a level the location does
    // not have or whose room template is missing or holds no room.
    services::Status LoadLevel(GalaxyLocation location, int levelIdx) { return m_battle.LoadLevel(location, levelIdx); }
    // For the player's buttons: a failure is logged and told to the player,
    // who stays where they were. False when the battle did not load.
    bool LoadLevelOrLog(GalaxyLocation location, int levelIdx) { return m_battle.LoadLevelOrLog(location, levelIdx); }
    // Loads arena room `roomIdx` with the opponent's squad as the enemy team;
    // an opponent whose squad holds no hero leaves the room's own enemies in
    // place. Fails, changing nothing, for a room out of range or a missing
    // room template.
    services::Status LoadArenaRoom(int roomIdx, const ArenaOpponent& opponent) {
        return m_battle.LoadArenaRoom(roomIdx, opponent);
    }
    void UseSkill(int number) { m_battle.UseSkill(number); }
    void SwitchAutoBattle() { m_battle.SwitchAutoBattle(); }
    void SwitchGameSpeed() { m_battle.SwitchGameSpeed(); }
    void PauseUnpauseGame() { m_battle.PauseUnpauseGame(); }
    void Surrender() { m_battle.Surrender(); }
    void HeroesReady() { m_battle.HeroesReady(); }
    std::vector<engine::GameObject*> GetSkillsButtons() const { return m_presenter.GetSkillsButtons(); }

    // The running battle is the current room's (RoomController); these pass
    // on to it, for the game's other parts and its tests.
    void TransitionEnd() { m_battle.TransitionEnd(); }
    void NextTurn(bool forced) { m_battle.NextTurn(forced); }
    void ActionStarted() { m_battle.ActionStarted(); }
    void ActionEnded() { m_battle.ActionEnded(); }
    // Outside a battle the fallen combatant still counts for the challenge.
    void RemoveHero(HeroController& hero, float delay) { m_battle.RemoveHero(hero, delay); }
    // Ends the running battle won or lost (a later report changes nothing).
    void Win() { m_battle.Win(); }
    void Loss() { m_battle.Loss(); }

    // What the battle reports (BattleObserver).
    void SquadArrived() override { m_battle.TransitionEnd(); }
    void HeroRemoved(const HeroController& hero, float /*delay*/) override { m_battle.HeroRemoved(hero); }
    void BattleEnded(BattleOutcome outcome) override { m_battle.BattleEnded(outcome); }

    // How the battle is shown (BattleView).
    void ShowDamageText(int damage, bool critical, glm::vec3 pos) override {
        m_presenter.ShowDamageText(damage, critical, pos);
    }
    void ShowHealingText(int healing, glm::vec3 pos) override { m_presenter.ShowHealingText(healing, pos); }
    void ShowBuffText(const std::string& txt, glm::vec3 pos) override { m_presenter.ShowBuffText(txt, pos); }
    void ShowSkillButtons(const HeroController& hero) override { m_presenter.ShowSkillButtons(hero); }
    void HideSkillButtons() override { m_presenter.HideSkillButtons(); }
    void RefreshSkillButton(int number, const Skill& skill) override { m_presenter.RefreshSkillButton(number, skill); }
    void ShowActiveHeroIndicator() override { m_presenter.ShowActiveHeroIndicator(); }
    void ClearTargetSelection() override { m_presenter.ClearTargetSelection(); }
    void ResetSkybox() override { BattlePresenter::ResetSkybox(m_defaultSkybox); }

    using BattleResult = BattleFlow::BattleResult;
    bool IsBattleStarted() const { return m_battle.State() == GameState::Battle; }
    bool AutoBattle() const { return m_battle.AutoBattle(); }
    bool IsPaused() const { return m_battle.IsPaused(); }
    bool IsArenaFight() const { return m_battle.IsArenaFight(); }
    bool Is2x() const { return m_battle.Is2x(); }  // a raised speed (2x or 3x) is on
    float GameSpeed() const { return m_battle.GameSpeed(); }
    // Preference keys that keep auto battle and the speed across launches.
    static constexpr const char* AutoBattlePreference = BattleFlow::AutoBattlePreference;
    static constexpr const char* GameSpeedPreference = BattleFlow::GameSpeedPreference;
    // Aims at `hero` as a tap on it does (enemies still standing only).
    void SelectTarget(HeroController& hero) { m_battle.SelectTarget(hero); }
    bool IsActionRunning() const { return m_battle.IsActionRunning(); }
    bool IsNextTurnQueued() const { return m_battle.IsNextTurnQueued(); }
    GameState State() const { return m_battle.State(); }
    RoomController* CurrentRoom() const { return m_battle.CurrentRoom(); }
    GalaxyLocation CurrentLocation() const { return m_battle.CurrentLocation(); }
    int CurrentLevelIndex() const { return m_battle.CurrentLevelIndex(); }
    HeroController* SelectedHero() const { return m_presenter.SelectedHero(); }
    // The result of the current or last battle, set once by Win or Loss.
    BattleResult LastBattleResult() const { return m_battle.LastBattleResult(); }

    // Floating texts: "-25!" for a critical 25, "+12", a buff's name.
    static std::string DamageText(int damage, bool critical) { return BattlePresenter::DamageText(damage, critical); }
    static std::string HealingText(int healing) { return BattlePresenter::HealingText(healing); }
    static constexpr float TurnAdvanceDelay = RoomController::TurnAdvanceDelay;

    // ---- the ship (BattleFlow) ----
    // Back to the ship hub; `returnBack`: the player comes back from a
    // screen rather than arriving.
    void GoToShip(bool returnBack) { m_battle.GoToShip(returnBack); }
    // The result screens' buttons.
    void RestartLevel() { m_battle.RestartLevel(); }
    void NextLevel() { m_battle.NextLevel(); }
    void SavePlayerProfile() { m_battle.SavePlayerProfile(); }
    // Experience the last victory gave the hero (the victory screen replays it).
    int LastExperienceGain(int heroId) const { return m_battle.LastExperienceGain(heroId); }
    PlayerProfile* GetPlayerProfile() const { return m_playerProfile.Get(); }

    // ---- screens (ScreenFlow: each open shows its screen, each close hides it) ----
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

    // ---- the menu (MenuFlow) ----
    MenuFlow& Menu() { return m_menu; }
    void ChangeSoundState() { m_menu.ChangeSoundState(); }
    void ShowCredits() { m_menu.ShowCredits(); }
    void OpenDiscord() { m_menu.OpenDiscord(); }
    void OpenFacebook() { m_menu.OpenFacebook(); }
    void CloseGame() override { m_menu.CloseGame(); }
    void OpenLeaderboardScreen() override { m_screens.OpenLeaderboardScreen(); }

    // ---- start-up ----
    // A message for the player that stays until closed (a damaged save set
    // aside, say), under any dialog raised meanwhile.
    void ShowNotice(const std::string& message);
    // The start-up sequence, the user-name screen, the network watch and
    // re-login are StartupFlow's; these are the names the menu, the screens'
    // buttons and the battle flow call.
    StartupFlow& Startup() { return m_startup; }
    const StartupFlow& Startup() const { return m_startup; }
    // Runs again the start-up step that could not complete.
    void RetryStartup() { m_startup.RetryStartup(); }
    void GetProfileData() { m_startup.GetProfileData(); }

    // ---- user name ----
    void OpenUserNameScreen() { m_startup.OpenUserNameScreen(); }
    void CheckEnteredUsername(const std::string& text) { m_startup.CheckEnteredUsername(text); }
    void SetUserName() { m_startup.SetUserName(); }

    // ---- connectivity ----
    void CheckInternetConnection() { m_startup.CheckInternetConnection(); }
    void TryWaitForConnection() { m_startup.TryWaitForConnection(); }
    void Relog() { m_startup.Relog(); }

    // ---- galaxy map, travel and the challenge bar ----
    // They are TravelFlow's; these are the names the map's buttons, the
    // level list, the victory screen and the battle flow call.
    TravelFlow& Travel() { return m_travel; }
    const TravelFlow& Travel() const { return m_travel; }
    bool IsLastRoomLevel() const { return m_travel.IsLastRoomLevel(); }
    void TryTravelToMars() { m_travel.TryTravelTo(GalaxyLocation::Mars); }
    void TravelToMars() { m_travel.TravelTo(GalaxyLocation::Mars); }
    void TryTravelToEarth() { m_travel.TryTravelToEarth(); }
    void TravelToEarth() { m_travel.TravelToEarth(); }
    void TryTravelToProximaB() { m_travel.TryTravelTo(GalaxyLocation::Proxima); }
    void TravelToProximaB() { m_travel.TravelTo(GalaxyLocation::Proxima); }
    void TryTravelToForge() { m_travel.TryTravelTo(GalaxyLocation::Forge); }
    void TravelToForge() { m_travel.TravelTo(GalaxyLocation::Forge); }
    void TryTravelToStationPegasus() { m_travel.TryTravelTo(GalaxyLocation::Pegasus); }
    void TravelToStationPegasus() { m_travel.TravelTo(GalaxyLocation::Pegasus); }
    void TryTravelToLaguna() { m_travel.TryTravelTo(GalaxyLocation::Laguna); }
    void TravelToLaguna() { m_travel.TravelTo(GalaxyLocation::Laguna); }
    void ShowTravelDialog(const std::string& msg, std::function<void()> callback) {
        m_travel.ShowTravelDialog(msg, std::move(callback));
    }
    std::vector<RoomController*> GetLocationLevels(GalaxyLocation location) const {
        return m_travel.GetLocationLevels(location);
    }
    void ShowChallengeInfo() { m_travel.ShowChallengeInfo(); }
    void RefreshChallengeBar() { m_travel.RefreshChallengeBar(); }

    // ---- squad screen (TravelFlow's: it comes between a level or an opponent and the fight) ----
    void OpenSquadScreen(std::function<void()> callback) { m_travel.OpenSquadScreen(std::move(callback)); }
    void CloseSquadScreen() { m_travel.CloseSquadScreen(); }
    bool IsSquadScreenOpened() const { return m_travel.IsSquadScreenOpened(); }

    // ---- the arena and player cards (ArenaFlow) ----
    ArenaFlow& Arena() { return m_arena; }
    const ArenaFlow& Arena() const { return m_arena; }
    // Shows the arena screen and (re)starts the opponent search.
    void OpenArena() { m_arena.OpenArena(); }
    // Stops the opponent search and hides the arena screen.
    void CloseArena() { m_arena.CloseArena(); }
    // Fights `opponent` (an opponent row's fight button).
    void StartArenaFight(const OpponentData& opponent) { m_arena.StartArenaFight(opponent); }
    void OpenPlayerInfo(const OpponentData& info) { m_arena.OpenPlayerInfo(info); }
    void ClosePlayerInfo() { m_arena.ClosePlayerInfo(); }

    // ---- replays of past arena fights (ReplayFlow) ----
    ReplayFlow& Replay() { return m_replay; }
    const ReplayFlow& Replay() const { return m_replay; }
    // REPLAY on a fight of the arena screen's history: reads the fight's log
    // and plays it; a log that cannot be played is told on the arena screen.
    void ReplayArenaFight(const online::ArenaFightRecord& fight) { m_replay.ReplayArenaFight(fight); }
    // Plays a fight's log (its JSON text) in the window. Fails, changing
    // nothing, for a damaged log, one of other content, or a room or hero
    // this game does not have.
    services::Status StartReplay(const std::string& logJson) { return m_replay.StartReplay(logJson); }
    bool IsReplaying() const { return m_replay.IsReplaying(); }
    // LEAVE, Esc or BACK TO THE ARENA: the replay ends and the arena screen opens.
    void LeaveReplay() { m_replay.LeaveReplay(); }
    static std::string ReplayResultText(bool won) { return ReplayFlow::ReplayResultText(won); }
    static constexpr float ReplaySpeed = ReplayFlow::ReplaySpeed;
    // The speed the battle runs at: the player's, or a replay's.
    float BattleSpeed() const { return m_battle.BattleSpeed(); }

    // ---- the chat (ChatFlow) ----
    ChatFlow& Chat() { return m_chat; }
    const ChatFlow& Chat() const { return m_chat; }
    void OpenCloseChat() { m_chat.OpenCloseChat(); }
    void RefreshChat() { m_chat.RefreshChat(); }
    void SendChatMessage() { m_chat.SendChatMessage(); }

    // ---- editor fields: catalogs ----
    std::vector<engine::Handle<engine::GameObject>> m_playerHeroes;  // the hero catalog, in id order
    std::vector<engine::Handle<engine::GameObject>> m_arenaLevels;
    std::vector<engine::Color> m_rarityColors;  // indexed by rarity value
    engine::Color m_buffColor;
    engine::Color m_debuffColor;

    // ---- editor fields: screens and popups ----
    engine::Handle<PlayerProfile> m_playerProfile;

private:
    void RegisterOperations();

    GameCatalogs m_catalogs;
    std::shared_ptr<engine::Material> m_defaultSkybox;

    // The units, made with the controller in this order; each is handed the
    // ones it works with. Those that touch several concerns hold the façade
    // and use only its public names and the other units' accessors.
    ScreenFlow m_screens{*this};
    PopupFlow m_popups{m_screens};
    MenuFlow m_menu{m_popups, m_playerProfile};
    ChatFlow m_chat{*this, m_playerProfile, m_popups};
    BattleFlow m_battle{*this};
    BattlePresenter m_presenter;
    StartupFlow m_startup{*this};
    ArenaFlow m_arena{*this};
    ReplayFlow m_replay{*this};
    TravelFlow m_travel{*this};
};
