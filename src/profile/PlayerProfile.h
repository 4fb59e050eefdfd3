#pragma once
// The player's profile and the game's handle on the online services: the
// component the scene holds, a façade over the profile's units. The
// callers (game flow, screens, scripts, tests) use only this class.
//
// Who owns what:
// - ProfileData: the records the player sees (credits, heroes, inventory,
//   levels, squad, challenge, daily rewards, the balance) and their rules.
// - ProfileStorage: loading them from and saving them into the online
//   database part by part, the save batches, the damaged-record fall-backs.
// - ProfileSession: sign-in, presence with its on-disconnect write, the
//   login-time watch and streak, "already logged in", signing out.
// - ProfileChat and ProfileArena: the global chat; opponents, fights,
//   history and player cards of the arena.
// - ProfileContext: what they share (back end, signed-in account, main
//   thread, the game flow's links, the lifetime guard).
// This class keeps the editor fields (labels, the login screen), start-up,
// the achievements, the leaderboard and the analytics events, and the glue
// between the units (an operation's save, its achievement check).
//
// Threads: reads and sign-in complete on worker threads, where their
// continuations only assign fields and then publish a flag (release store);
// the main thread polls the flags (acquire load) before it uses the data.
// Watch notifications ("balance", "chat", "loginTime") arrive on the main
// thread. Records that a worker may replace while the main thread reads them
// (the balance, the chat, the arena's results, the achievement lists, the
// leaderboard) are swapped whole through atomic shared pointers. Each unit's
// header says which of its members which thread touches.
//
// Files of this class: PlayerProfile.cpp (start-up, database set-up, the
// login screen), ProfileOperations.cpp and ProfileRewards.cpp (operations
// with their saves), ProfileAchievements.cpp, ProfileLeaderboard.cpp,
// ProfileAnalytics.cpp. Of the units: ProfileData.cpp; ProfileLoad.cpp and
// ProfileSave.cpp (storage); ProfileSignIn.cpp, ProfilePresence.cpp and
// ProfileRetention.cpp (session); ProfileChat.cpp; ProfileArena.cpp and
// ProfileReplayLog.cpp; ProfileContext.cpp.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/GameLinks.h"
#include "battle/HeroData.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/online/Backend.h"
#include "platform/online/CredentialStore.h"
#include "profile/LeaderboardTable.h"
#include "profile/ProfileArena.h"
#include "profile/ProfileChat.h"
#include "profile/ProfileContext.h"
#include "profile/ProfileData.h"
#include "profile/ProfileFlowLinks.h"
#include "profile/ProfileSession.h"
#include "profile/ProfileStorage.h"
#include "profile/records/BalanceInfo.h"
#include "profile/records/ChallengeInfo.h"
#include "profile/records/ChatInfo.h"
#include "profile/records/DailyRewardsState.h"
#include "profile/records/GalaxyLocation.h"
#include "profile/records/HeroesData.h"
#include "profile/records/Inventory.h"
#include "profile/records/LevelsInfo.h"
#include "profile/records/OpponentData.h"
#include "profile/records/SaveMode.h"
#include "profile/records/SquadInfo.h"
#include "services/Clock.h"

class PlayerProfile : public engine::Component, public ProfileLinks {
public:
    // The one profile of the game; empty before it exists and after it is destroyed.
    inline static engine::PerEngine<engine::Handle<PlayerProfile>> instance;

    static constexpr const char* AlreadyLoggedInMessage = ProfileSession::AlreadyLoggedInMessage;
    static constexpr int DefaultNeededProgress = ProfileData::DefaultNeededProgress;
    static constexpr const char* LoginErrorTitle = ProfileSession::LoginErrorTitle;
    static constexpr int SocialReward = 1000;

    PlayerProfile();
    ~PlayerProfile() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override { m_session.Pause(paused); }
    void VisitFields(engine::FieldVisitor& v) override;

    // ---- start-up ----
    // Uses `backend` instead of the default one (before Awake; tests).
    void UseBackend(std::shared_ptr<online::Backend> backend) {
        m_context.backend = std::move(backend);
        m_context.backendChosen = true;
    }
    // Uses `store` for the sign-in credentials instead of the device's (before use; tests).
    void UseCredentialStore(std::unique_ptr<online::CredentialStore> store) {
        m_session.UseCredentialStore(std::move(store));
    }
    // The clock the presence heartbeats are compared with (tests; default: the system clock).
    void UseClock(std::shared_ptr<const services::Clock> clock) { m_context.clock = std::move(clock); }
    // The game flow's dialog, closing and leaderboard screen; null: those calls are skipped.
    void SetFlowLinks(ProfileFlowLinks* links) { m_context.flowLinks = links; }
    // Takes the node references, watches "chat" and "balance", starts the
    // one-time reads of the chat, the daily rewards and the balance.
    void InitializeDatabase();
    // Why the online back end cannot be used, as a sentence; empty while it can.
    std::string BackendProblem() const;
    // Runs the dependency check again (on a back end newly made the default,
    // when the client replaced it) and the database set-up when it passes.
    void RetryBackend();

    // ---- saving and loading ----
    // Writes the parts of `saveMode` as one write (or adds them to the open batch).
    void SaveProfile(SaveMode saveMode) { m_storage.SaveProfile(saveMode); }
    // Writes the parts of all these modes as one write: all of them or none is stored.
    void SaveProfile(std::initializer_list<SaveMode> saveModes) { m_storage.SaveProfile(saveModes); }
    // Between Begin and End every save is gathered and then written as one
    // (see ProfileSaveBatch); nested batches write at the outermost End.
    void BeginSaveBatch() { m_storage.BeginSaveBatch(); }
    void EndSaveBatch() { m_storage.EndSaveBatch(); }
    // Saves sent and not yet answered by the back end.
    bool SavesPending() const { return m_storage.SavesPending(); }
    void LoadProfile(bool defaultProfile) { m_storage.LoadProfile(defaultProfile); }
    // Null: no snapshot (a new account). Runs on the calling thread.
    void LoadProfileFromSnapshot(const online::DataSnapshot* snapshot) { m_storage.LoadProfileFromSnapshot(snapshot); }
    void LoadBalance() { m_storage.LoadBalance(); }
    void RefreshBalance(const online::DataSnapshot& snapshot) { m_storage.RefreshBalance(snapshot); }
    void HandleBalanceValueChanged(const online::ValueChangedEventArgs& args) {
        m_storage.HandleBalanceValueChanged(args);
    }
    void LoadDailyRewards() { m_storage.LoadDailyRewards(); }
    void LoadDailyRewardsFromSnapshot(const online::DataSnapshot& snapshot) {
        m_storage.LoadDailyRewardsFromSnapshot(snapshot);
    }

    // ---- sign-in ----
    // Signs the game service's local user in, takes its server authorization
    // code and loads the achievement states.
    void InitGP() { m_session.InitGP(); }
    // Starts the stored e-mail sign-in when an e-mail is stored and the first
    // fight is recorded done on this device; false when nothing was started.
    bool TrySignIn() { return m_session.TrySignIn(); }
    // Signs in with the game service's credential.
    void SignInGP() { m_session.SignInGP(); }
    void SignIn(const std::string& email, const std::string& password) { m_session.SignIn(email, password); }
    // The login screen's buttons: sign in / create an account with the two fields' texts.
    void SignIn();
    void SignUp();
    void CreateAccount(const std::string& email, const std::string& password) {
        m_session.CreateAccount(email, password);
    }
    // Keeps the e-mail and password on the device; unless `onlyLocal`, also
    // writes the e-mail into the account.
    void SaveCredentials(bool onlyLocal) { m_session.SaveCredentials(onlyLocal); }
    void OpenLoginScreen();
    void CloseLoginScreen();
    bool IsLoginScreenOpened() const {
        const engine::GameObject* screen = m_loginScreen.Get();
        return screen != nullptr && screen->ActiveInHierarchy();
    }
    // The login screen and its fields (editor fields; tests and screens made in code set them here).
    void SetLoginScreen(engine::GameObject* screen, engine::InputField* loginField, engine::InputField* passField) {
        m_loginScreen = screen;
        m_loginField = loginField;
        m_passField = passField;
    }

    // ---- presence ----
    // Records the login time, claims the account for this device and keeps
    // the claim fresh with a heartbeat.
    void SetOnline() { m_session.SetOnline(); }
    // Gives up the claim and signs out (re-login).
    void Logout() { m_session.Logout(); }
    void SignOut() { m_session.SignOut(); }

    // ---- retention and social rewards ----
    void UpdateLoginTime() { m_session.UpdateLoginTime(); }
    // Today's login time is written and its delivery (the streak after this
    // login) has not arrived yet (main thread).
    bool IsLoginBeingRecorded() const { return m_session.IsLoginBeingRecorded(); }
    void CheckRetention(const online::ValueChangedEventArgs& args) { m_session.CheckRetention(args); }
    // The instant `unixTimeStamp` milliseconds after the epoch, in the device's local time zone.
    static std::tm UnixTimeStampToDateTime(std::int64_t unixTimeStamp) {
        return ProfileSession::UnixTimeStampToDateTime(unixTimeStamp);
    }
    void DailyRewardClaimed(int dayNumber) { m_session.DailyRewardClaimed(dayNumber); }
    void ResetDailyRewards() { m_session.ResetDailyRewards(); }
    void GetFacebookReward();
    void GetDiscordReward();
    void RefreshMenuRewardsButtons();
    // The menu's reward labels (editor fields; tests and screens made in code set them here).
    void SetMenuRewardLabels(engine::GameObject* fbReward, engine::GameObject* fbRewardGotten,
                             engine::GameObject* discordReward, engine::GameObject* discordRewardGotten) {
        m_fbRewardLabel = fbReward;
        m_fbRewardGottenLabel = fbRewardGotten;
        m_discordRewardLabel = discordReward;
        m_discordRewardGottenLabel = discordRewardGotten;
    }

    // ---- chat ----
    void ReloadChat() { m_chat.ReloadChat(); }
    void RefreshChat(const online::DataSnapshot& snapshot) { m_chat.RefreshChat(snapshot); }
    void HandleChatValueChanged(const online::ValueChangedEventArgs& args) { m_chat.HandleChatValueChanged(args); }
    // Called on the main thread after every chat change (the game flow redraws its panel).
    void SetChatChangedCallback(std::function<void()> callback) { m_chat.SetChatChangedCallback(std::move(callback)); }

    // ---- chat: sending ----
    // Appends a message under the own name (dropping the oldest at 21) and sends the chat.
    void SendChatMessage(const std::string& msg) { m_chat.SendChatMessage(msg); }
    void SendChatData() { m_chat.SendChatData(); }

    // ---- arena ----
    // Starts an opponent search with this first gap unless one is under way.
    void TryGetArenaOpponents(int ratingGap) { m_arena.TryGetArenaOpponents(ratingGap); }
    // Searches the accounts rated within `ratingGap` of the own rating,
    // doubling the gap while none is found, until the window holds every
    // rating (then ArenaSearchExhausted).
    void GetArenaOpponents(int ratingGap) { m_arena.GetArenaOpponents(ratingGap); }
    // Opens the arena fight against `opponent` of the last search with the
    // services; the task answers the seed the arena drew for it (the fight
    // must be fought with it, or its result is refused).
    online::Task<std::uint64_t> BeginArenaFight(const OpponentData& opponent) {
        return m_arena.BeginArenaFight(opponent);
    }
    // The result of the fight begun last: the back end changes both stored
    // ratings (a negative change to the opponent is the player's win).
    void ChangeOpponentRating(const OpponentData& od, int ratingChange) {
        m_arena.ChangeOpponentRating(od, ratingChange);
    }
    // The fight's input log (its JSON text), sent with its result: the back
    // end replays it and settles both ratings by what the replay gives.
    void SetArenaFightLog(std::string logJson) { m_arena.SetArenaFightLog(std::move(logJson)); }
    // Reads the player's last arena fights (ArenaHistoryLoaded once they are in).
    void LoadArenaHistory() { m_arena.LoadArenaHistory(); }
    std::int64_t NowMs() const { return m_context.clock->NowMs(); }
    bool ArenaHistoryLoaded() const { return m_arena.ArenaHistoryLoaded(); }
    std::vector<online::ArenaFightRecord> ArenaHistory() const { return m_arena.ArenaHistory(); }
    // Reads one fight's input log for its replay; ArenaFightLogRead says
    // when it is in, or why it could not be read.
    using FightLogRead = ProfileArena::FightLogRead;
    void LoadArenaFightLog(const online::ArenaFightRecord& fight) { m_arena.LoadArenaFightLog(fight); }
    FightLogRead ArenaFightLogRead() const { return m_arena.ArenaFightLogRead(); }
    // What the player must be told about the last arena result (the game
    // needs an update), once; empty when nothing.
    std::string TakeArenaNotice() { return m_arena.TakeArenaNotice(); }
    // Reads the account `userId` once into CurrPlayerInfo.
    void GetPlayerInfo(const std::string& userId) { m_arena.GetPlayerInfo(userId); }
    void LoadPlayerDataFromSnapshot(const online::DataSnapshot& snapshot) {
        m_arena.LoadPlayerDataFromSnapshot(snapshot);
    }
    bool ArenaOpponentsLoaded() const { return m_arena.ArenaOpponentsLoaded(); }
    bool IsArenaOpponentsLoading() const { return m_arena.IsArenaOpponentsLoading(); }
    // The last search ended without an opponent at any rating.
    bool ArenaSearchExhausted() const { return m_arena.ArenaSearchExhausted(); }
    bool IsPlayerInfoLoaded() const { return m_arena.IsPlayerInfoLoaded(); }

    // ---- credits ----
    int Money() const { return m_data.money; }
    // Sets the credits, runs the achievement check and shows the amount.
    void SetMoney(int value);
    void AddMoney(int amount) { m_data.money += amount; }
    void RefreshMoneyLabel();
    // The credits label (an editor field; tests and screens made in code set it here).
    void SetMoneyLabel(engine::Text* label) { m_moneyLabel = label; }

    // ---- inventory ----
    void AddItemToInventory(int id, int amount) override;
    void RemoveItemFromInventory(int id, int amount) override;
    int GetInventoryItemCount(int id) const { return m_data.ItemCount(id); }

    // ---- heroes ----
    std::shared_ptr<HeroData> GetHeroData(int id) override;
    void UnlockHero(int id);
    void SaveHeroState(const HeroData& heroData) override;
    void LoadHeroState(HeroController& hero) override;

    // ---- squad, levels, flags ----
    void SetSquadHero(int squadCell, int heroID);
    // Keeps the fewest turns and the most stars (squad members standing) of
    // the level's wins.
    void LevelCompleted(int locationID, int levelNumber, int turnsCount, int stars = 0);
    int GetLevelBestResult(int locationID, int levelNumber) const {
        return m_data.LevelBestResult(locationID, levelNumber);
    }
    int GetLevelBestStars(int locationID, int levelNumber) const {
        return m_data.LevelBestStars(locationID, levelNumber);
    }
    std::map<GalaxyLocation, int>& LocationLevels() { return m_data.locationLevels; }
    bool IsFirstFightDone() const override { return m_data.firstFightDone; }
    // The furthest opened level of a location (a GalaxyLocation value); 0 when unknown.
    int LocationLevels(int location) const override { return m_data.LocationLevel(location); }
    void SetFirstFightDone(bool done) { m_data.firstFightDone = done; }
    int ArenaRating() const { return m_data.arenaRating; }
    void SetArenaRating(int rating) { m_data.arenaRating = rating; }
    int LoginDaysInRow() const { return m_data.loginDaysInRow; }
    const std::string& UserName() const { return m_data.userName; }
    // Sets the display name and saves the whole profile.
    void SetUserName(const std::string& name);
    bool NameChanged() const { return m_data.nameChanged; }
    void SetNameChanged(bool changed) { m_data.nameChanged = changed; }

    // ---- achievements and leaderboards ----
    void CheckAchievements() override;
    // Unlocks `id` (value <= 0) or adds `value` steps, unless it is unlocked already.
    void IncrementAchievement(const std::string& id, int value);
    // Raises the steps of `id` to at least `steps`, unless it is unlocked already.
    void SetAchievementSteps(const std::string& id, int steps);
    // The game service's answer to an unlock or a steps request: reloads the states.
    void achievementUpdated(bool updated);
    void InitAchievements(std::vector<online::AchievementState> achievements);
    // On the main thread: replaces the descriptions, recomputes and saves the score.
    void InitAchievementsDesc(std::vector<online::AchievementDescription> achievementsDesc);
    std::optional<online::AchievementDescription> GetAchievementDescription(const std::string& id) const;
    bool IsAchievementUnlocked(const std::string& id) const;
    double GetAchievementProgress(const std::string& id) const;
    // How full the achievements screen draws the bar (0..100): the service's
    // progress, or for a credits or rating threshold how close the player is.
    double ShownAchievementPercent(const online::AchievementState& state) const;
    std::vector<online::AchievementState> AchievementsState() const;
    std::vector<online::AchievementDescription> AchievementsDesc() const;
    void ScoreUpdated(bool /*updated*/) {}
    // Fetches the top 10 and the player's rank with the neighbours around it.
    void LoadLeaderboard(const std::string& leaderboardConstant);
    // When the game service is signed in: loads the arena rating leaderboard
    // and opens the game flow's leaderboard screen.
    void OpenLeaderboard();
    // The last leaderboard loaded (read once IsLeaderboardLoaded).
    LeaderboardTable LeaderboardData() const;

    // ---- analytics ----
    void AuthorizeEvent();
    void LoginEvent();
    void LevelStartEvent(const std::string& levelName);
    void LevelEndEvent(const std::string& levelName, bool victory);
    void TutorialBeginEvent();
    void TutorialEndEvent();
    void MoneyEarnEvent(int amount);
    void MoneySpendEvent(int amount, const std::string& itemName);

    // ---- records ----
    HeroesData& GetHeroesData() { return m_data.heroes; }
    Inventory& InventoryData() { return m_data.inventory; }
    LevelsInfo& LevelsData() { return m_data.levels; }
    SquadInfo& SquadData() { return m_data.squad; }
    ChallengeInfo& ChallengeData() { return m_data.challenge; }
    DailyRewardsState& GetDailyRewardsState() { return m_data.dailyRewardsState; }
    const Inventory& DailyRewardsData() const { return m_data.dailyRewards; }
    // The current balance record (a copy: a change may replace it at any time).
    BalanceInfo Balance() const { return m_data.Balance(); }
    // The chat as last read, oldest first.
    std::vector<ChatMessage> ChatMessages() const { return m_chat.ChatMessages(); }
    // The opponents of the last search that found any (read once ArenaOpponentsLoaded).
    std::vector<OpponentData> CurrArenaOpponents() const { return m_arena.CurrArenaOpponents(); }
    // The player card read last (read once IsPlayerInfoLoaded).
    OpponentData CurrPlayerInfo() const { return m_arena.CurrPlayerInfo(); }

    // ---- account ----
    const std::string& UserId() const { return m_context.userId; }
    const std::string& Email() const { return m_data.email; }
    const std::string& DeviceId() const { return m_session.DeviceId(); }
    void SetDeviceId(std::string deviceId) { m_session.SetDeviceId(std::move(deviceId)); }
    const std::string& LoginError() const { return m_session.LoginError(); }
    const std::string& AuthCode() const { return m_session.AuthCode(); }
    int AchievementsScore() const { return m_data.achievementsScore; }
    void SetAchievementsScore(int score) { m_data.achievementsScore = score; }
    std::int64_t LastLoginTime() const { return m_data.lastLoginTime; }
    bool FbRewardUsed() const { return m_data.fbRewardUsed; }
    bool DiscordRewardUsed() const { return m_data.discordRewardUsed; }
    void SetSocialRewardsUsed(bool fb, bool discord) {
        m_data.fbRewardUsed = fb;
        m_data.discordRewardUsed = discord;
    }

    // ---- flags (acquire loads) ----
    bool IsDBLoaded() const { return m_context.IsDatabaseOpen(); }
    bool IsSignedIn() const { return m_context.IsSignedIn(); }
    bool IsSigningIn() const { return m_session.IsSigningIn(); }
    bool IsNewAccount() const { return m_session.IsNewAccount(); }
    bool IsGooglePlayConnected() const { return m_session.IsGooglePlayConnected(); }
    bool AreCredentialsSaved() const { return m_session.AreCredentialsSaved(); }
    bool IsAchievementsLoaded() const { return m_achievementsLoaded.load(std::memory_order_acquire); }
    bool IsRetentionDataLoaded() const { return m_session.IsRetentionDataLoaded(); }
    bool IsLeaderboardLoaded() const { return m_leaderboardLoaded.load(std::memory_order_acquire); }
    bool IsSignedInByEmail() const { return m_data.email.size() > 2; }
    bool SignInFailed() const { return m_session.SignInFailed(); }
    bool CloseGameOnError() const { return m_session.CloseGameOnError(); }
    bool IsProfileLoaded() const { return m_data.IsProfileLoaded(); }
    bool IsBalanceLoaded() const { return m_data.IsBalanceLoaded(); }
    bool IsDailyRewardsLoaded() const { return m_data.IsDailyRewardsLoaded(); }
    bool IsChatLoaded() const { return m_chat.IsChatLoaded(); }

    // ---- balance values for the battle rules ----
    std::vector<int> SquadHeroes() const override { return m_data.SquadHeroes(); }
    float UpgradeCostModRare() const override { return Balance().upgradeCostModRare; }
    float UpgradeCostModEpic() const override { return Balance().upgradeCostModEpic; }
    float UpgradeCostModLegendary() const override { return Balance().upgradeCostModLegendary; }

    // "Player" followed by the 32-bit hash of the user id (possibly negative).
    static std::string DefaultUserName(const std::string& userId) { return ProfileData::DefaultUserName(userId); }

private:
    void RunDependencyCheck();
    void SetBackendProblem(std::string problem);
    // What the session's events mean for the rest of the profile.
    ProfileSessionHooks SessionHooks();
    void StopWatching();
    void LoadAchievementStates();
    // The identifier the settings give a constant name; the name itself when unknown.
    static std::string SettingsId(const std::string& constant);
    // The leaderboard of every stored account that holds a score, best first.
    LeaderboardTable RankAccounts(const online::DataSnapshot& users, bool teamPower,
                                  const std::string& leaderboardId) const;
    // The social reward `used` names, once: credits, their event, one save.
    void GetSocialReward(bool& used);
    static int TemplateSkillCount(int heroId);
    static int StackSizeOf(int itemId);

    // Editor fields: the credits label of the top panel, the login screen
    // and its two fields, the menu's social reward labels.
    engine::Handle<engine::Text> m_moneyLabel;
    engine::Handle<engine::GameObject> m_loginScreen;
    engine::Handle<engine::InputField> m_loginField;
    engine::Handle<engine::InputField> m_passField;
    engine::Handle<engine::GameObject> m_fbRewardLabel;
    engine::Handle<engine::GameObject> m_discordRewardLabel;
    engine::Handle<engine::GameObject> m_fbRewardGottenLabel;
    engine::Handle<engine::GameObject> m_discordRewardGottenLabel;

    // The units (each header says what it owns and which thread touches it).
    ProfileContext m_context;
    ProfileData m_data;
    ProfileStorage m_storage{m_context, m_data};
    ProfileSession m_session{m_context, m_data, m_storage, *this};
    ProfileChat m_chat{m_context, m_data};
    ProfileArena m_arena{m_context, m_data};

    // Start-up, achievements and leaderboard: swapped whole by workers.
    std::atomic<std::shared_ptr<const std::string>> m_backendProblem{std::make_shared<const std::string>()};
    std::atomic<std::shared_ptr<const std::vector<online::AchievementState>>> m_achievementsState{
        std::make_shared<const std::vector<online::AchievementState>>()};
    std::atomic<std::shared_ptr<const std::vector<online::AchievementDescription>>> m_achievementsDesc{
        std::make_shared<const std::vector<online::AchievementDescription>>()};
    std::atomic<std::shared_ptr<const LeaderboardTable>> m_leaderboard{std::make_shared<const LeaderboardTable>()};

    // Flags, published last.
    std::atomic<bool> m_achievementsLoaded{false};
    std::atomic<bool> m_leaderboardLoaded{false};
};

// Gathers every save of one operation while it lives and writes them as one
// at its end, so the stored profile holds all of the operation or none of it.
class ProfileSaveBatch {
public:
    explicit ProfileSaveBatch(PlayerProfile& profile) : m_profile(profile) { m_profile.BeginSaveBatch(); }
    ~ProfileSaveBatch() { m_profile.EndSaveBatch(); }
    ProfileSaveBatch(const ProfileSaveBatch&) = delete;
    ProfileSaveBatch& operator=(const ProfileSaveBatch&) = delete;

private:
    PlayerProfile& m_profile;
};

// Registers the profile's component types with the engine.
void RegisterProfileTypes();
