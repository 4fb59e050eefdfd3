#pragma once
// One simulated battle as the simulator sees it: what to fight with, and what
// happened. A `BattleBackend` runs it; the real one drives the game's own
// battle rules headless (BattleBackend.cpp), tests may use a scripted one.

#include <cstdint>
#include <string>
#include <vector>

struct BattleInputLog;

namespace sim {

// A hero as a profile would hold it for this battle.
struct SquadMember {
    int id = -1;  // below 0: an empty slot
    int level = 1;
    int upgradeLevel = 0;          // raises the level cap by 10 each
    std::vector<int> skillLevels;  // per skill in the template's order; missing: 1
    std::vector<int> items;        // equipped item ids
};

// Hero upgrades a profile can buy; each raises the level cap by 10.
inline constexpr int MaxUpgradeLevel = 5;
inline constexpr int SquadSlots = 3;

struct MatchSetup {
    // Campaign: a location name ("Mars") and the level index within it.
    std::string location;
    int level = 0;
    // Arena: the arena room index (>= 0) and the opponent's squad, which
    // replaces the room's placeholders under the automatic choice.
    int arenaRoom = -1;
    std::vector<SquadMember> opponent;

    std::vector<SquadMember> squad;  // one entry per squad slot

    float frameStep = 1.0f;  // the longest game-time step of a simulated frame
    bool recordLog = false;  // fill MatchResult::log (the replay)
    // An arena fight's input log: the squad plays its choices instead of auto battle.
    const BattleInputLog* inputLog = nullptr;

    bool IsArena() const { return arenaRoom >= 0; }
};

enum class Outcome { Won, Lost, Unfinished };

struct CombatantRecord {
    int id = 0;
    std::string title;
    bool player = false;  // the squad's side
    int slot = 0;         // squad slot, or room order for the other side
    int level = 1;
    int damageDealt = 0;
    int damageTaken = 0;
    int healingDone = 0;
    bool died = false;
};

struct MatchResult {
    Outcome outcome = Outcome::Unfinished;
    int turns = 0;  // turns taken by the squad's combatants
    double gameSeconds = 0.0;
    int frames = 0;                           // simulated frames
    std::vector<CombatantRecord> combatants;  // squad first (slot order), then the other side
    std::vector<std::string> log;             // one line per event, when asked for
    std::string error;                        // the battle could not be set up
};

class BattleBackend {
public:
    virtual ~BattleBackend() = default;
    // Runs one battle from `seed`; the same setup and seed give the same result.
    virtual MatchResult Run(const MatchSetup& setup, std::uint64_t seed) = 0;
};

// The seed of run `index` of a batch started from `seed`: output number
// `index` of a SplitMix64 stream, so runs are independent, reproducible one
// by one (a replay of run N is run N of the batch) and order-free.
std::uint64_t RunSeed(std::uint64_t seed, int index);

}  // namespace sim
