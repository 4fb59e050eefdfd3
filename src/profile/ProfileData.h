#pragma once
// The records the player sees, in memory: the account's scalars (name,
// credits, rating, streak, flags), the heroes, the inventory, the levels and
// locations, the squad, the challenge and the daily reward claims, plus the
// shared balance record and daily reward table, with the rules that change
// them. Nothing here reads or writes the back end (ProfileStorage does).
//
// Threads: the records and scalars are main-thread data, except while a
// load runs: its continuation (a worker) assigns them and then publishes
// `loadedProfile` (release store); the main thread reads them once it has
// seen the flag (acquire load). The same holds for the daily reward table
// and `dailyRewardsLoaded`. The balance may be replaced by a worker (the
// one-time read) while the main thread reads it (the watch), so it is
// swapped whole through an atomic shared pointer; `Balance()` copies it.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/HeroData.h"
#include "profile/records/BalanceInfo.h"
#include "profile/records/ChallengeInfo.h"
#include "profile/records/DailyRewardsState.h"
#include "profile/records/GalaxyLocation.h"
#include "profile/records/HeroesData.h"
#include "profile/records/Inventory.h"
#include "profile/records/LevelsInfo.h"
#include "profile/records/LocationsInfo.h"
#include "profile/records/SquadInfo.h"

struct ProfileData {
    static constexpr int DefaultNeededProgress = 30;

    // Account scalars, stored in the account node.
    bool nameChanged = false;
    std::string userName = "Player";
    std::string email;
    int arenaRating = 1000;
    int achievementsScore = 0;
    int money = 0;
    bool firstFightDone = false;
    bool fbRewardUsed = false;
    bool discordRewardUsed = false;
    int loginDaysInRow = 0;
    std::int64_t lastLoginTime = 0;

    // Records, stored one per key. `locationLevels` is what the game uses;
    // `locations` is its stored list form (SyncLocationsList).
    HeroesData heroes;
    Inventory inventory;
    LevelsInfo levels;
    LocationsInfo locations;
    SquadInfo squad;
    ChallengeInfo challenge;
    DailyRewardsState dailyRewardsState;
    std::map<GalaxyLocation, int> locationLevels;

    // Shared by every account: the daily reward table and the balance.
    Inventory dailyRewards;
    std::atomic<std::shared_ptr<const BalanceInfo>> balance{std::make_shared<const BalanceInfo>()};

    // Flags, published after their data.
    std::atomic<bool> loadedProfile{false};
    std::atomic<bool> loadedBalance{false};
    std::atomic<bool> dailyRewardsLoaded{false};

    bool IsProfileLoaded() const { return loadedProfile.load(std::memory_order_acquire); }
    bool IsBalanceLoaded() const { return loadedBalance.load(std::memory_order_acquire); }
    bool IsDailyRewardsLoaded() const { return dailyRewardsLoaded.load(std::memory_order_acquire); }
    // The current balance record (a copy: a change may replace it at any time).
    BalanceInfo Balance() const { return *balance.load(std::memory_order_acquire); }

    // ---- inventory ----
    // Fills the cells of `id` up to `stackSize`; the rest goes into one new cell.
    void AddItem(int id, int amount, int stackSize);
    // Takes `amount` of `id` from its cells in order, dropping emptied cells.
    void RemoveItem(int id, int amount);
    int ItemCount(int id) const;

    // ---- heroes ----
    std::shared_ptr<HeroData> FindHero(int id) const;
    // A locked hero record with no items.
    static std::shared_ptr<HeroData> NewHeroRecord(int id, int level, int experience, int skills);
    // Appends `hero` to the hero records and returns it.
    std::shared_ptr<HeroData> AddHero(std::shared_ptr<HeroData> hero);
    // Copies level, experience, items and upgrade of `hero` into its record
    // (added when missing), with `skills` skill levels.
    void StoreHeroState(const HeroData& hero, int skills);

    // ---- squad, levels, locations, daily claims ----
    // Sets the hero of a squad cell; a cell past the end appends one.
    void SetSquadHero(int squadCell, int heroID);
    std::vector<int> SquadHeroes() const;
    // Keeps the fewest turns and the most stars of the level's wins; true
    // when the record changed (a first win always does).
    bool RecordLevelResult(int locationID, int levelNumber, int turnsCount, int stars);
    int LevelBestResult(int locationID, int levelNumber) const;
    int LevelBestStars(int locationID, int levelNumber) const;
    // The furthest opened level of a location (a GalaxyLocation value); 0 when unknown.
    int LocationLevel(int location) const;
    // Takes the opened levels per location from the stored list (missing ones are 0).
    void TakeLocationsList();
    // Copies the opened levels per location into the stored list, growing a short one.
    void SyncLocationsList();
    void ClaimDailyReward(int dayNumber);
    // A broken streak: no days in a row, no claims.
    void ResetDailyRewards();

    // "Player" followed by the 32-bit hash of the user id (possibly negative).
    static std::string DefaultUserName(const std::string& userId);
};
