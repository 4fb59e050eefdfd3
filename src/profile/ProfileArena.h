#pragma once
// The arena as the profile sees it: the opponent search around the own
// rating, the fight's start and result at the back end (which owns both
// ratings), the player's last fights and a fight's input log for its
// replay, the player cards, and what the player must be told about a result.
//
// Threads: the answers complete on workers, whose continuations store the
// results whole through atomic shared pointers and then publish the flags;
// the main thread reads them once it has seen the flag. The fight begun last
// (its id, opponent and log) and the rating taken from a result are
// main-thread state.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/online/Backend.h"
#include "profile/ProfileContext.h"
#include "profile/ProfileData.h"
#include "profile/records/OpponentData.h"

class ProfileArena {
public:
    // One fight's input log, read for its replay.
    struct FightLogRead {
        bool done = false;
        std::string json;   // the log's JSON text
        std::string error;  // set when the log could not be read
    };

    ProfileArena(ProfileContext& context, ProfileData& data) : m_context(context), m_data(data) {}
    ProfileArena(const ProfileArena&) = delete;
    ProfileArena& operator=(const ProfileArena&) = delete;

    // ---- opponents ----
    void TryGetArenaOpponents(int ratingGap);
    void GetArenaOpponents(int ratingGap);
    bool ArenaOpponentsLoaded() const { return m_arenaOpponentsLoaded.load(std::memory_order_acquire); }
    bool IsArenaOpponentsLoading() const { return m_arenaOpponentsLoading.load(std::memory_order_acquire); }
    bool ArenaSearchExhausted() const { return m_arenaSearchExhausted.load(std::memory_order_acquire); }
    std::vector<OpponentData> CurrArenaOpponents() const;

    // ---- fights ----
    online::Task<std::uint64_t> BeginArenaFight(const OpponentData& opponent);
    void ChangeOpponentRating(const OpponentData& od, int ratingChange);
    void SetArenaFightLog(std::string logJson) { m_arenaFightLog = std::move(logJson); }
    std::string TakeArenaNotice();

    // ---- history and replays ----
    void LoadArenaHistory();
    bool ArenaHistoryLoaded() const { return m_arenaHistoryLoaded.load(std::memory_order_acquire); }
    std::vector<online::ArenaFightRecord> ArenaHistory() const {
        return *m_arenaHistory.load(std::memory_order_acquire);
    }
    void LoadArenaFightLog(const online::ArenaFightRecord& fight);
    FightLogRead ArenaFightLogRead() const { return *m_fightLogRead.load(std::memory_order_acquire); }

    // ---- player cards ----
    void GetPlayerInfo(const std::string& userId);
    void LoadPlayerDataFromSnapshot(const online::DataSnapshot& snapshot);
    bool IsPlayerInfoLoaded() const { return m_playerInfoLoaded.load(std::memory_order_acquire); }
    OpponentData CurrPlayerInfo() const;

private:
    void SearchArenaOpponents(std::int64_t ownRating, std::int64_t gap);
    void FinishArenaSearch(bool found);

    ProfileContext& m_context;
    ProfileData& m_data;

    // The fight begun last at the back end (main thread).
    std::string m_arenaFightId;
    std::string m_arenaFightOpponent;
    std::string m_arenaFightLog;

    // Results, swapped whole.
    std::atomic<std::shared_ptr<const std::vector<OpponentData>>> m_currOpponents{
        std::make_shared<const std::vector<OpponentData>>()};
    std::atomic<std::shared_ptr<const OpponentData>> m_currPlayerInfo{std::make_shared<const OpponentData>()};
    std::atomic<std::shared_ptr<const std::vector<online::ArenaFightRecord>>> m_arenaHistory{
        std::make_shared<const std::vector<online::ArenaFightRecord>>()};
    std::atomic<std::shared_ptr<const std::string>> m_arenaNotice{std::make_shared<const std::string>()};
    std::atomic<std::shared_ptr<const FightLogRead>> m_fightLogRead{std::make_shared<const FightLogRead>()};

    // Flags, published last.
    std::atomic<bool> m_arenaHistoryLoaded{false};
    std::atomic<bool> m_arenaOpponentsLoading{false};
    std::atomic<bool> m_arenaOpponentsLoaded{false};
    std::atomic<bool> m_arenaSearchExhausted{false};
    std::atomic<bool> m_playerInfoLoaded{false};
};
