#pragma once
// The player's profile and the game's handle on the online services: the
// in-memory profile, the balance record, the daily reward table and the
// chat, read from the online database and written back part by part.
//
// Threads: reads and sign-in complete on worker threads, where their
// continuations only assign fields and then publish a flag (release store);
// the main thread polls the flags (acquire load) before it uses the data.
// Watch notifications ("balance", "chat") arrive on the main thread. Records
// that a worker may replace while the main thread reads them (the balance,
// the chat) are swapped whole through atomic shared pointers.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameLinks.h"
#include "battle/HeroData.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/online/Backend.h"
#include "profile/LifetimeGuard.h"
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

class PlayerProfile : public engine::Component, public ProfileLinks {
public:
    // The one profile of the game; empty before it exists and after it is destroyed.
    inline static engine::PerEngine<engine::Handle<PlayerProfile>> instance;

    static constexpr const char* AlreadyLoggedInMessage =
        "Someone is already logged in your account. Game will be closed.";
    static constexpr int DefaultNeededProgress = 30;

    PlayerProfile();
    ~PlayerProfile() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // ---- start-up ----
    // Uses `backend` instead of the default one (before Awake; tests).
    void UseBackend(std::shared_ptr<online::Backend> backend) { m_backend = std::move(backend); }
    // Takes the node references, watches "chat" and "balance", starts the
    // one-time reads of the chat, the daily rewards and the balance.
    void InitializeDatabase();

    // ---- saving and loading ----
    void SaveProfile(SaveMode saveMode);
    void LoadProfile(bool defaultProfile);
    // Null: no snapshot (a new account). Runs on the calling thread.
    void LoadProfileFromSnapshot(const online::DataSnapshot* snapshot);
    void LoadBalance();
    void RefreshBalance(const online::DataSnapshot& snapshot);
    void HandleBalanceValueChanged(const online::ValueChangedEventArgs& args);
    void LoadDailyRewards();
    void LoadDailyRewardsFromSnapshot(const online::DataSnapshot& snapshot);

    // ---- sign-in with e-mail ----
    void SignIn(const std::string& email, const std::string& password);
    void CreateAccount(const std::string& email, const std::string& password);

    // ---- chat ----
    void ReloadChat();
    void RefreshChat(const online::DataSnapshot& snapshot);
    void HandleChatValueChanged(const online::ValueChangedEventArgs& args);
    // Called on the main thread after every chat change (the game flow redraws its panel).
    void SetChatChangedCallback(std::function<void()> callback) { m_chatChanged = std::move(callback); }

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
    void LevelCompleted(int locationID, int levelNumber, int turnsCount);
    int GetLevelBestResult(int locationID, int levelNumber) const;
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

    // Part of the achievement rules; a later step fills it in.
    void CheckAchievements() override {}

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
    const std::vector<OpponentData>& CurrArenaOpponents() const { return m_currOpponents; }
    const OpponentData& CurrPlayerInfo() const { return m_currPlayerInfo; }

    // ---- account ----
    const std::string& UserId() const { return m_userId; }
    const std::string& Email() const { return m_email; }
    const std::string& DeviceId() const { return m_deviceId; }
    void SetDeviceId(std::string deviceId) { m_deviceId = std::move(deviceId); }
    const std::string& LoginError() const { return m_loginError; }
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
    void OnSignedIn(const std::string& userId);
    void StopWatching();
    online::DatabaseReference OwnNode() const { return m_usersRef.Child(m_userId); }
    void WriteValue(const char* key, const online::DatabaseValue& value) const;
    void WriteJson(const char* key, const std::string& jsonText) const;
    void WriteLocations();
    std::shared_ptr<HeroData> FindHero(int id) const;
    std::shared_ptr<HeroData> NewHeroRecord(int id, int level, int experience, int skills) const;
    static int TemplateSkillCount(int heroId);
    static int StackSizeOf(int itemId);

    // Editor field: the credits label of the top panel.
    engine::Handle<engine::Text> m_moneyLabel;

    std::shared_ptr<online::Backend> m_backend;
    online::DatabaseReference m_usersRef;
    online::DatabaseReference m_chatRef;
    online::DatabaseReference m_dailyRewardsRef;
    online::DatabaseReference m_balanceRef;
    online::ListenerId m_chatWatch = 0;
    online::ListenerId m_balanceWatch = 0;
    std::function<void()> m_chatChanged;

    // Account scalars.
    bool m_nameChanged = false;
    std::string m_userName = "Player";
    std::string m_email;
    std::string m_password;
    std::string m_userId;
    std::string m_deviceId;
    std::string m_loginError;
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
    std::vector<OpponentData> m_currOpponents;
    OpponentData m_currPlayerInfo;

    // Flags, published last.
    std::atomic<bool> m_loadedDB{false};
    std::atomic<bool> m_signingIn{false};
    std::atomic<bool> m_signedIn{false};
    std::atomic<bool> m_signInFailed{false};
    std::atomic<bool> m_loadedProfile{false};
    std::atomic<bool> m_loadedBalance{false};
    std::atomic<bool> m_dailyRewardsLoaded{false};
    std::atomic<bool> m_chatLoaded{false};

    // Last member: destroyed first, so no continuation runs into a half-destroyed profile.
    LifetimeGuard m_lifetime;
};

// Registers the profile's component types with the engine.
void RegisterProfileTypes();
