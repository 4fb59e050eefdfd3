#pragma once
// Runs real battles headless: the game's own rooms, combatants, skills,
// buffs, automatic choice and battle (RoomController runs it from spawn to
// result), on an engine of its own with no window, no game scene, no
// profile and no screens.
//
// Contract
// - One runner owns one engine (a silent front end) and the catalogs loaded
//   from the content root (GameCatalogs: rooms, heroes, items). Create it
//   once and call Run as often as you like; battles do not leak into each
//   other. `Error()` is non-empty when the content could not be loaded; Run
//   then returns that error.
// - One runner is used by one thread at a time; runners on several threads
//   run side by side, since the engine, the game links, the game's single
//   instances and the random generator belong to each runner's own engine.
//   A batch split over threads gives the results of one thread. Handing a
//   runner to another thread needs a lock or a join between their uses (its
//   objects' handles count their owners without atomics).
// - `Run(setup)`: seeds the shared generator with `setup.seed`, gives the
//   squad heroes their levels, upgrades, skill levels and items (an
//   in-memory profile with the seeded balance's rarity coefficients; a level
//   above the cap of the given upgrade level raises the upgrade level to fit), loads the campaign level or the arena
//   room, switches auto battle on (the squad is played by the same automatic
//   choice as the enemies; with `setup.driver` the driver plays them: its
//   Begin once they are spawned, PlayerTurn at their turns, AfterFrame after
//   every frame, End at the result), opens the battle once the squad has walked in
//   and runs frames until the battle reports its result or `timeLimit` seconds of game time have passed (Unfinished).
// - Frames: each frame advances game time by at most `frameStep`, and never
//   past the next deadline of a battle sequence (turn advance, run, strike,
//   volley, projectile flight, delayed turn end, removal of the dead), so
//   every wait ends at its own time. The outcome, the statistics and the log
//   are therefore the same for any `frameStep` > 0, and the same seed always
//   gives the same battle, byte for byte. A large step is fastest.
// - Statistics per combatant: the squad first (slot order, empty slots
//   skipped), then the other side (room order; arena: the opponent's heroes
//   in the placeholders they took). Damage dealt is health the combatant's
//   hits took from others (a reflected hit counts for the reflector; periodic
//   damage for the combatant that applied the debuff); damage taken is health
//   it lost; healing done is health its skills and regeneration restored.
// - `recordLog` fills `log` with one line per event; `onEvent` (optional)
//   receives the same events as they happen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/GameCatalogs.h"
#include "flow/BattleDriver.h"
#include "flow/GameController.h"  // GameController::GalaxyLocation, as callers name it

namespace engine {
class Engine;
}
class MemoryProfile;

// A hero as the profile would hold it for one battle.
struct BattleHero {
    int id = -1;  // below 0: an empty slot
    int level = 1;
    int upgradeLevel = 0;          // raises the level cap by 10 each
    std::vector<int> skillLevels;  // per skill in the template's order; missing ones are 1
    std::vector<int> items;        // equipped item ids (the squad only; arena opponents fight without)
};

// The record `hero` fights with: its level with the upgrades that allow it,
// a level for every skill of the template, its items. A replay in the game
// builds its squads with the same records as the runner.
std::shared_ptr<HeroData> BattleHeroRecord(const BattleHero& hero, const HeroController& heroTemplate);

struct BattleSetup {
    // Campaign: a location and the level index within it.
    GameController::GalaxyLocation location = GameController::GalaxyLocation::Mars;
    int level = 0;
    // Arena: the arena room index (>= 0 makes it an arena battle) and the
    // opponent's squad, which replaces the room's placeholders in order.
    int arenaRoom = -1;
    std::vector<BattleHero> opponent;

    std::vector<BattleHero> squad;  // one entry per squad slot (three in the game)
    std::uint64_t seed = 1;
    float frameStep = 0.25f;    // largest game-time step of a frame, seconds
    double timeLimit = 1800.0;  // game seconds before the battle counts as unfinished
    bool recordLog = false;
    // Null: the squad is played by auto battle. Else the driver plays it
    // (an InputLogDriver: from a fight's log); a driver that cannot go on
    // ends the run with its error. Not owned; it must outlive Run.
    BattleDriver* driver = nullptr;

    bool IsArena() const { return arenaRoom >= 0; }
};

struct CombatantStats {
    int id = 0;
    std::string title;
    bool player = false;  // the squad's side
    int slot = 0;         // squad slot, or place in the room's enemy list
    int level = 1;
    int damageDealt = 0;
    int damageTaken = 0;
    int healingDone = 0;
    bool died = false;
};

struct BattleEvent {
    enum class Kind { Turn, Stunned, Skill, Damage, Avoided, Healing, Buff, BuffEnd, Death };
    Kind kind = Kind::Turn;
    double time = 0.0;  // game seconds since the room was loaded
    int actor = -1;     // index into BattleResult::combatants (the acting or credited one), -1 none
    int target = -1;    // index of the combatant it happened to, -1 none
    std::string name;   // the skill's title with level, the buff's title, or "Dodge" / "Block" / "Reflected"
    int amount = 0;     // damage or healing
    bool critical = false;
    std::string line;  // the event as a log line
};

struct BattleResult {
    enum class Outcome { Won, Lost, Unfinished };
    Outcome outcome = Outcome::Unfinished;
    int turns = 0;  // turns of the squad's combatants (the room's TurnsCount)
    double gameSeconds = 0.0;
    int frames = 0;
    std::vector<CombatantStats> combatants;
    std::vector<std::string> log;  // when recordLog
    std::string error;             // the battle could not be set up
};

class BattleRunner {
public:
    explicit BattleRunner(std::filesystem::path contentRoot = {});  // empty: the shipped content
    ~BattleRunner();
    BattleRunner(const BattleRunner&) = delete;
    BattleRunner& operator=(const BattleRunner&) = delete;

    const std::string& Error() const { return m_error; }
    // The loaded catalogs (levels per location, arena rooms, hero templates).
    const GameCatalogs& Catalogs() const { return *m_catalogs; }

    BattleResult Run(const BattleSetup& setup, const std::function<void(const BattleEvent&)>& onEvent = {});

    // "Mars" -> GalaxyLocation::Mars; none for an unknown name.
    static std::optional<GameController::GalaxyLocation> ParseLocation(std::string_view name);

private:
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<GameCatalogs> m_catalogs;
    std::unique_ptr<MemoryProfile> m_profile;
    std::string m_error;
};
