#pragma once
// The player's profile and the game's handle on the online services: the
// in-memory profile, the balance record, the daily reward table and the
// chat, read from the online database and written back part by part.
//
// Threads: reads and sign-in complete on worker threads, where their
// continuations only assign fields and then publish a flag (release store);
// the main thread polls the flags (acquire load) before it uses the data.
// Watch notifications ("balance", "chat", "loginTime") arrive on the main
// thread. Records that a worker may replace while the main thread reads them
// (the balance, the chat, the achievement lists, the leaderboard) are swapped
// whole through atomic shared pointers.
//
// Split by concern: PlayerProfile.cpp (start-up, database set-up, chat),
// ProfileSignIn.cpp, ProfilePresence.cpp, ProfileRetention.cpp,
// ProfileAchievements.cpp, ProfileLeaderboard.cpp, ProfileAnalytics.cpp,
// ProfileLoad.cpp, ProfileSave.cpp, ProfileOperations.cpp, ProfileArena.cpp,
// ProfileChat.cpp.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/GameLinks.h"
#include "battle/HeroData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/online/Backend.h"
#include "platform/online/CredentialStore.h"
#include "profile/LeaderboardTable.h"
#include "profile/LifetimeGuard.h"
#include "profile/ProfileFlowLinks.h"
#include "profile/records/BalanceInfo.h"
#include "profile/records/ChallengeInfo.h"
#include "profile/records/ChatInfo.h"
#include "profile/records/DailyRewardsState.h"
#include "profile/records/GalaxyLocation.h"
#include "profile/records/HeroesData.h"
#include "profile/records/Inventory.h"
#include "profile/records/LevelsInfo.h"
#include "profile/records/LocationsInfo.h"
#include "profile/records/OpponentData.h"
#include "profile/records/SaveMode.h"
#include "profile/records/SquadInfo.h"
#include "services/Clock.h"

class PlayerProfile : public engine::Component, public ProfileLinks {
public:
    // The one profile of the game; empty before it exists and after it is destroyed.
    inline static engine::PerEngine<engine::Handle<PlayerProfile>> instance;

    static constexpr const char* AlreadyLoggedInMessage =
        "Someone is already logged in your account. Game will be closed.";
    static constexpr int DefaultNeededProgress = 30;
    static constexpr const char* LoginErrorTitle = "Login error";
    static constexpr int SocialReward = 1000;

    PlayerProfile();
    ~PlayerProfile() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void VisitFields(engine::FieldVisitor& v) override;

    // ---- start-up ----
    // Uses `backend` instead of the default one (before Awake; tests).
    void UseBackend(std::shared_ptr<online::Backend> backend) {
        m_backend = std::move(backend);
        m_backendChosen = true;
    }
    // Uses `store` for the sign-in credentials instead of the device's (before use; tests).
    void UseCredentialStore(std::unique_ptr<online::CredentialStore> store) { m_credentials = std::move(store); }
    // The clock the presence heartbeats are compared with (tests; default: the system clock).
    void UseClock(std::shared_ptr<const services::Clock> clock) { m_clock = std::move(clock); }
    // The game flow's dialog, closing and leaderboard screen; null: those calls are skipped.
    void SetFlowLinks(ProfileFlowLinks* links) { m_flowLinks = links; }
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
    void SaveProfile(SaveMode saveMode);
    // Writes the parts of all these modes as one write: all of them or none is stored.
    void SaveProfile(std::initializer_list<SaveMode> saveModes);
    // Between Begin and End every save is gathered and then written as one
    // (see ProfileSaveBatch); nested batches write at the outermost End.
    void BeginSaveBatch();
    void EndSaveBatch();
    // Saves sent and not yet answered by the back end.
    bool SavesPending() const { return m_savesInFlight->load(std::memory_order_acquire) > 0; }
    void LoadProfile(bool defaultProfile);
    // Null: no snapshot (a new account). Runs on the calling thread.
    void LoadProfileFromSnapshot(const online::DataSnapshot* snapshot);
    void LoadBalance();
    void RefreshBalance(const online::DataSnapshot& snapshot);
    void HandleBalanceValueChanged(const online::ValueChangedEventArgs& args);
    void LoadDailyRewards();
    void LoadDailyRewardsFromSnapshot(const online::DataSnapshot& snapshot);

    // ---- sign-in ----
    // Signs the game service's local user in, takes its server authorization
    // code and loads the achievement states.
    void InitGP();
    // Starts the stored e-mail sign-in when an e-mail is stored and the first
    // fight is recorded done on this device; false when nothing was started.
    bool TrySignIn();
    // Signs in with the game service's credential.
    void SignInGP();
    void SignIn(const std::string& email, const std::string& password);
    // The login screen's buttons: sign in / create an account with the two fields' texts.
    void SignIn();
    void SignUp();
    void CreateAccount(const std::string& email, const std::string& password);
    // Keeps the e-mail and password on the device; unless `onlyLocal`, also
    // writes the e-mail into the account.
    void SaveCredentials(bool onlyLocal);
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
    void SetOnline();
    // Gives up the claim and signs out (re-login).
    void Logout();
    void SignOut();

    // ---- retention and social rewards ----
    void UpdateLoginTime();
    // Today's login time is written and its delivery (the streak after this
    // login) has not arrived yet (main thread).
    bool IsLoginBeingRecorded() const { return m_loginTimeDeliveries >= 0 && m_loginTimeDeliveries < 2; }
    void CheckRetention(const online::ValueChangedEventArgs& args);
    // The instant `unixTimeStamp` milliseconds after the epoch, in the device's local time zone.
    static std::tm UnixTimeStampToDateTime(std::int64_t unixTimeStamp);
    void DailyRewardClaimed(int dayNumber);
    void ResetDailyRewards();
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
    void ReloadChat();
    void RefreshChat(const online::DataSnapshot& snapshot);
    void HandleChatValueChanged(const online::ValueChangedEventArgs& args);
    // Called on the main thread after every chat change (the game flow redraws its panel).
    void SetChatChangedCallback(std::function<void()> callback) { m_chatChanged = std::move(callback); }

    // ---- chat: sending ----
    // Appends a message under the own name (dropping the oldest at 21) and sends the chat.
    void SendChatMessage(const std::string& msg);
    void SendChatData();

    // ---- arena ----
    // Starts an opponent search with this first gap unless one is under way.
    void TryGetArenaOpponents(int ratingGap);
    // Searches the accounts rated within `ratingGap` of the own rating,
    // doubling the gap while none is found, until the window holds every
    // rating (then ArenaSearchExhausted).
    void GetArenaOpponents(int ratingGap);
    // Tells the back end that a fight against this opponent of the last search begins.
    // Opens the arena fight against `opponent` with the services; the task
    // answers the seed the arena drew for it (the fight must be fought with
    // it, or its result is refused).
    online::Task<std::uint64_t> BeginArenaFight(const OpponentData& opponent);
    // The result of the fight begun last: the back end changes both stored
    // ratings (a negative change to the opponent is the player's win).
    void ChangeOpponentRating(const OpponentData& od, int ratingChange);
    // The fight's input log (its JSON text), sent with its result: the back
    // end replays it and settles both ratings by what the replay gives.
    void SetArenaFightLog(std::string logJson) { m_arenaFightLog = std::move(logJson); }
    // Reads the player's last arena fights (ArenaHistoryLoaded once they are in).
    void LoadArenaHistory();
    std::int64_t NowMs() const { return m_clock->NowMs(); }
    bool ArenaHistoryLoaded() const { return m_arenaHistoryLoaded.load(std::memory_order_acquire); }
    std::vector<online::ArenaFightRecord> ArenaHistory() const {
        return *m_arenaHistory.load(std::memory_order_acquire);
    }
    // Reads one fight's input log for its replay (ProfileReplayLog.cpp);
    // ArenaFightLogRead says when it is in, or why it could not be read.
    struct FightLogRead {
        bool done = false;
        std::string json;   // the log's JSON text
        std::string error;  // set when the log could not be read
    };
    void LoadArenaFightLog(const online::ArenaFightRecord& fight);
    FightLogRead ArenaFightLogRead() const { return *m_fightLogRead.load(std::memory_order_acquire); }
    // What the player must be told about the last arena result (the game
    // needs an update), once; empty when nothing.
    std::string TakeArenaNotice();
    // Reads the account `userId` once into CurrPlayerInfo.
    void GetPlayerInfo(const std::string& userId);
    void LoadPlayerDataFromSnapshot(const online::DataSnapshot& snapshot);
    bool ArenaOpponentsLoaded() const { return m_arenaOpponentsLoaded.load(std::memory_order_acquire); }
    bool IsArenaOpponentsLoading() const { return m_arenaOpponentsLoading.load(std::memory_order_acquire); }
    // The last search ended without an opponent at any rating.
    bool ArenaSearchExhausted() const { return m_arenaSearchExhausted.load(std::memory_order_acquire); }
    bool IsPlayerInfoLoaded() const { return m_playerInfoLoaded.load(std::memory_order_acquire); }

    // ---- credits ----
    int Money() const { return m_money; }
    // Sets the credits, runs the achievement check and shows the amount.
    void SetMoney(int value);
    void AddMoney(int amount) { m_money += amount; }
    void RefreshMoneyLabel();
    // The credits label (an editor field; tests and screens made in code set it here).
    void SetMoneyLabel(engine::Text* label) { m_moneyLabel = label; }

    // ---- inventory ----
    void AddItemToInventory(int id, int amount) override;
    void RemoveItemFromInventory(int id, int amount) override;
    int GetInventoryItemCount(int id) const;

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
    int GetLevelBestResult(int locationID, int levelNumber) const;
    int GetLevelBestStars(int locationID, int levelNumber) const;
    std::map<GalaxyLocation, int>& LocationLevels() { return m_locationLevels; }
    bool IsFirstFightDone() const override { return m_firstFightDone; }
    // The furthest opened level of a location (a GalaxyLocation value); 0 when unknown.
    int LocationLevels(int location) const override;
    void SetFirstFightDone(bool done) { m_firstFightDone = done; }
    int ArenaRating() const { return m_arenaRating; }
    void SetArenaRating(int rating) { m_arenaRating = rating; }
    int LoginDaysInRow() const { return m_loginDaysInRow; }
    const std::string& UserName() const { return m_userName; }
    // Sets the display name and saves the whole profile.
    void SetUserName(const std::string& name);
    bool NameChanged() const { return m_nameChanged; }
    void SetNameChanged(bool changed) { m_nameChanged = changed; }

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
    HeroesData& GetHeroesData() { return m_heroesData; }
    Inventory& InventoryData() { return m_inventoryData; }
    LevelsInfo& LevelsData() { return m_levelsData; }
    SquadInfo& SquadData() { return m_squadData; }
    ChallengeInfo& ChallengeData() { return m_challengeData; }
    DailyRewardsState& GetDailyRewardsState() { return m_dailyRewardsState; }
    const Inventory& DailyRewardsData() const { return m_dailyRewards; }
    // The current balance record (a copy: a change may replace it at any time).
    BalanceInfo Balance() const { return *m_balanceData.load(std::memory_order_acquire); }
    // The chat as last read, oldest first.
    std::vector<ChatMessage> ChatMessages() const;
    // The opponents of the last search that found any (read once ArenaOpponentsLoaded).
    std::vector<OpponentData> CurrArenaOpponents() const;
    // The player card read last (read once IsPlayerInfoLoaded).
    OpponentData CurrPlayerInfo() const;

    // ---- account ----
    const std::string& UserId() const { return m_userId; }
    const std::string& Email() const { return m_email; }
    const std::string& DeviceId() const { return m_deviceId; }
    void SetDeviceId(std::string deviceId) { m_deviceId = std::move(deviceId); }
    const std::string& LoginError() const { return m_loginError; }
    const std::string& AuthCode() const { return authCode; }
    int AchievementsScore() const { return m_achievementsScore; }
    void SetAchievementsScore(int score) { m_achievementsScore = score; }
    std::int64_t LastLoginTime() const { return m_lastLoginTime; }
    bool FbRewardUsed() const { return m_fbRewardUsed; }
    bool DiscordRewardUsed() const { return m_discordRewardUsed; }
    void SetSocialRewardsUsed(bool fb, bool discord) {
        m_fbRewardUsed = fb;
        m_discordRewardUsed = discord;
    }

    // ---- flags (acquire loads) ----
    bool IsDBLoaded() const { return m_loadedDB.load(std::memory_order_acquire); }
    bool IsSignedIn() const { return m_signedIn.load(std::memory_order_acquire); }
    bool IsSigningIn() const { return m_signingIn.load(std::memory_order_acquire); }
    bool IsNewAccount() const { return m_newAccount; }
    bool IsGooglePlayConnected() const { return m_googlePlayConnected.load(std::memory_order_acquire); }
    bool AreCredentialsSaved() const { return m_credentialsSaved.load(std::memory_order_acquire); }
    bool IsAchievementsLoaded() const { return m_achievementsLoaded.load(std::memory_order_acquire); }
    bool IsRetentionDataLoaded() const { return m_retentionDataLoaded.load(std::memory_order_acquire); }
    bool IsLeaderboardLoaded() const { return m_leaderboardLoaded.load(std::memory_order_acquire); }
    bool IsSignedInByEmail() const { return m_email.size() > 2; }
    bool SignInFailed() const { return m_signInFailed.load(std::memory_order_acquire); }
    bool CloseGameOnError() const { return m_closeGameOnError; }
    bool IsProfileLoaded() const { return m_loadedProfile.load(std::memory_order_acquire); }
    bool IsBalanceLoaded() const { return m_loadedBalance.load(std::memory_order_acquire); }
    bool IsDailyRewardsLoaded() const { return m_dailyRewardsLoaded.load(std::memory_order_acquire); }
    bool IsChatLoaded() const { return m_chatLoaded.load(std::memory_order_acquire); }

    // ---- balance values for the battle rules ----
    std::vector<int> SquadHeroes() const override;
    float UpgradeCostModRare() const override { return Balance().upgradeCostModRare; }
    float UpgradeCostModEpic() const override { return Balance().upgradeCostModEpic; }
    float UpgradeCostModLegendary() const override { return Balance().upgradeCostModLegendary; }

    // "Player" followed by the 32-bit hash of the user id (possibly negative).
    static std::string DefaultUserName(const std::string& userId);

private:
    void LoadProfileFromSnapshot(const online::DataSnapshot* snapshot, bool firstFightPreference);
    // A stored claim of another device that is still fresh refuses this one.
    bool ClaimedByAnotherDevice(const online::DataSnapshot& stored) const;
    void RunDependencyCheck();
    void SetBackendProblem(std::string problem);
    // Clears the failure, restarts the login-failure watch and marks an attempt under way.
    void BeginSignInAttempt();
    engine::Coroutine WaitForLoginFail();
    engine::Coroutine CloseGameAfter(float seconds);
    engine::Coroutine PresenceHeartbeat(float period);
    void WriteHeartbeat() const;
    void StopLoginTimeWatch();
    void OnSignedIn(const std::string& userId);
    void StopWatching();
    online::CredentialStore* Credentials();
    void ShowMessage(const std::string& title, const std::string& message);
    void CloseGame();
    // Runs `work` on the main thread at the start of a frame, while the profile lives.
    void OnMainThread(std::function<void()> work);
    void LoadAchievementStates();
    // The identifier the settings give a constant name; the name itself when unknown.
    static std::string SettingsId(const std::string& constant);
    online::DatabaseReference OwnNode() const { return m_usersRef.Child(m_userId); }
    // Copies the opened levels per location into the stored list.
    void SyncLocationsList();
    // The stored keys and JSON texts a save mode writes.
    void AddSaveParts(SaveMode saveMode, std::map<std::string, std::string>& parts);
    // Writes the parts of these modes as one write.
    void WriteParts(const std::set<SaveMode>& saveModes);
    std::shared_ptr<HeroData> FindHero(int id) const;
    // The leaderboard of every stored account that holds a score, best first.
    LeaderboardTable RankAccounts(const online::DataSnapshot& users, bool teamPower,
                                  const std::string& leaderboardId) const;
    void SearchArenaOpponents(std::int64_t ownRating, std::int64_t gap);
    void FinishArenaSearch(bool found);
    // The chat as `expected` (its stored JSON) with the own message appended; retried on a change.
    void SendChatMessageOver(std::string expected, ChatMessage message, int attempt);
    std::shared_ptr<HeroData> NewHeroRecord(int id, int level, int experience, int skills) const;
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

    std::shared_ptr<online::Backend> m_backend;
    bool m_backendChosen = false;  // given by UseBackend, not the default
    std::unique_ptr<online::CredentialStore> m_credentials;
    std::shared_ptr<const services::Clock> m_clock = std::make_shared<services::SystemClock>();
    std::shared_ptr<engine::Dispatcher> m_mainThread;
    ProfileFlowLinks* m_flowLinks = nullptr;
    std::atomic<std::shared_ptr<const std::string>> m_backendProblem;
    online::DatabaseReference m_usersRef;
    online::DatabaseReference m_chatRef;
    online::DatabaseReference m_dailyRewardsRef;
    online::DatabaseReference m_balanceRef;
    online::ListenerId m_chatWatch = 0;
    online::ListenerId m_balanceWatch = 0;
    std::function<void()> m_chatChanged;
    online::DatabaseReference m_loginTimeRef;
    online::ListenerId m_loginTimeWatch = 0;
    // Deliveries of the login time watch: the stored previous login, then
    // this login's own (-1: no login under way).
    int m_loginTimeDeliveries = -1;

    // Timed sequences of the profile.
    engine::CoroutineHandle m_loginFailWatch;
    engine::CoroutineHandle m_heartbeat;
    // Presence: SetOnline done (until Logout), and the application paused.
    bool m_online = false;
    bool m_paused = false;
    std::int64_t m_presenceTimeoutMs = 90'000;
    float m_presenceHeartbeatSeconds = 30.0f;

    // Account scalars.
    bool m_nameChanged = false;
    std::string m_userName = "Player";
    std::string m_email;
    std::string m_password;
    std::string m_userId;
    std::string m_deviceId;
    std::string m_loginError;
    std::string authCode;
    int m_arenaRating = 1000;
    int m_achievementsScore = 0;
    int m_money = 0;
    bool m_firstFightDone = false;
    bool m_fbRewardUsed = false;
    bool m_discordRewardUsed = false;
    int m_loginDaysInRow = 0;
    std::int64_t m_lastLoginTime = 0;
    bool m_newAccount = false;
    bool m_closeGameOnError = false;
    int m_saveBatchDepth = 0;
    std::set<SaveMode> m_batchedSaves;
    // Shared with the saves' continuations, which may outlive the profile.
    std::shared_ptr<std::atomic<int>> m_savesInFlight = std::make_shared<std::atomic<int>>(0);

    // Records.
    HeroesData m_heroesData;
    Inventory m_inventoryData;
    LevelsInfo m_levelsData;
    LocationsInfo m_locationsData;
    SquadInfo m_squadData;
    ChallengeInfo m_challengeData;
    DailyRewardsState m_dailyRewardsState;
    std::map<GalaxyLocation, int> m_locationLevels;
    Inventory m_dailyRewards;
    std::atomic<std::shared_ptr<const BalanceInfo>> m_balanceData;
    std::atomic<std::shared_ptr<const ChatInfo>> m_chatInfo;
    // The "chat" record's JSON as last read: what a send expects to replace.
    std::atomic<std::shared_ptr<const std::string>> m_chatStoredJson;
    std::vector<ChatMessage> m_pendingChatMessages;  // main thread
    std::atomic<std::shared_ptr<const std::vector<OpponentData>>> m_currOpponents;
    std::atomic<std::shared_ptr<const OpponentData>> m_currPlayerInfo;
    // The fight begun last at the back end (main thread).
    std::string m_arenaFightId;
    std::string m_arenaFightOpponent;
    std::string m_arenaFightLog;
    std::atomic<bool> m_arenaHistoryLoaded{false};
    std::atomic<std::shared_ptr<const std::vector<online::ArenaFightRecord>>> m_arenaHistory{
        std::make_shared<const std::vector<online::ArenaFightRecord>>()};
    std::atomic<std::shared_ptr<const std::string>> m_arenaNotice{std::make_shared<const std::string>()};
    std::atomic<std::shared_ptr<const FightLogRead>> m_fightLogRead{std::make_shared<const FightLogRead>()};
    std::atomic<std::shared_ptr<const std::vector<online::AchievementState>>> m_achievementsState;
    std::atomic<std::shared_ptr<const std::vector<online::AchievementDescription>>> m_achievementsDesc;
    std::atomic<std::shared_ptr<const LeaderboardTable>> m_leaderboard;

    // Flags, published last.
    std::atomic<bool> m_loadedDB{false};
    std::atomic<bool> m_signingIn{false};
    std::atomic<bool> m_signedIn{false};
    std::atomic<bool> m_signInFailed{false};
    std::atomic<bool> m_loadedProfile{false};
    std::atomic<bool> m_loadedBalance{false};
    std::atomic<bool> m_dailyRewardsLoaded{false};
    std::atomic<bool> m_chatLoaded{false};
    std::atomic<bool> m_googlePlayConnected{false};
    std::atomic<bool> m_credentialsSaved{false};
    std::atomic<bool> m_achievementsLoaded{false};
    std::atomic<bool> m_retentionDataLoaded{false};
    std::atomic<bool> m_leaderboardLoaded{false};
    std::atomic<bool> m_arenaOpponentsLoading{false};
    std::atomic<bool> m_arenaOpponentsLoaded{false};
    std::atomic<bool> m_arenaSearchExhausted{false};
    std::atomic<bool> m_playerInfoLoaded{false};

    // Last member: destroyed first, so no continuation runs into a half-destroyed profile.
    LifetimeGuard m_lifetime;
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
