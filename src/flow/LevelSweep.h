#pragma once
// Sweeping a level the player has won with three stars: the level's real
// battle, fought headless by automatic choice with the squad as it stands,
// then granted exactly as a fought battle is (so a sweep can lose).
//
// - `SweepSetups` reads the squad from the profile (levels, upgrades, skill
//   levels, equipped items) and draws each battle's seed from the game's
//   shared generator, the source every fought battle's rolls come from.
// - `SweepWorker` owns one `BattleRunner`, made on its own thread the first
//   time it is needed (loading the game scene takes longer than a frame),
//   and runs the battles of a sweep there; the main thread polls `Take`.
// - `GrantSweptBattle` runs on the main thread: credits, drop, hero
//   experience, challenge kills, level result and stars, all in one write.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "flow/BattleRunner.h"

class PlayerProfile;

// Sweeps need three stars: every squad member standing at the end.
inline constexpr int SweepStars = 3;

struct SweptBattle {
    bool won = false;
    int stars = 0;
    int turns = 0;
    int credits = 0;
    int experience = 0;  // each squad hero's gain
    int item = -1;       // the dropped item's id, -1 for none
    std::string error;   // the battle could not be fought
};

std::vector<BattleSetup> SweepSetups(PlayerProfile& profile, GameController::GalaxyLocation location, int level,
                                     int count);

SweptBattle GrantSweptBattle(GameController& game, PlayerProfile& profile, GameController::GalaxyLocation location,
                             int level, const BattleResult& result);

class SweepWorker {
public:
    // `contentRoot`: the content the client plays (empty: the shipped content).
    explicit SweepWorker(std::filesystem::path contentRoot);
    ~SweepWorker();
    SweepWorker(const SweepWorker&) = delete;
    SweepWorker& operator=(const SweepWorker&) = delete;

    // Queues a sweep; false (nothing queued) while another one runs.
    bool Start(std::vector<BattleSetup> setups);
    bool Busy() const;
    // The finished sweep's results, once; none while it runs.
    std::optional<std::vector<BattleResult>> Take();

private:
    void Loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<BattleSetup> m_pending;
    std::optional<std::vector<BattleResult>> m_done;
    bool m_busy = false;
    bool m_stop = false;
    std::filesystem::path m_contentRoot;
    std::unique_ptr<BattleRunner> m_runner;  // touched by the worker thread only
    std::thread m_thread;
};
