#pragma once
// What decides an arena fight besides the content: the generator's seed, the
// room, both squads as they fought, and every input of the player (skill and
// target choices, auto-battle switches, surrender), in the order they were
// made. The same content, seed and inputs always give the same battle, so
// the services settle a fight by replaying its log.
//
// JSON form (one object):
//   {"version": 1, "content": "<content version>", "seed": <0 .. 2^53>,
//    "room": <arena room index>, "auto": <auto battle at the start>,
//    "squad": [hero or {"id": -1} per squad slot], "opponent": [hero, ...],
//    "inputs": [{"turn", "skill", "target"} | {"turn", "auto": bool} | {"turn", "surrender": true}, ...]}
//   hero: {"id", "level", "upgrade", "skills": [level per skill], "items": [item id, ...]}
// "turn" is the squad's turn count when the input was made (the room's
// TurnsCount); "target" is the place of the chosen enemy among the room's
// standing enemies, -1 for none (the skill then picks one at random).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LoggedHero {
    int id = -1;  // below 0: an empty squad slot
    int level = 1;
    int upgradeLevel = 0;
    std::vector<int> skillLevels;
    std::vector<int> items;

    bool operator==(const LoggedHero&) const = default;
};

struct LoggedInput {
    enum class Kind { Skill, Auto, Surrender };
    Kind kind = Kind::Skill;
    int turn = 0;
    int skill = -1;   // Skill: the index of the skill button
    int target = -1;  // Skill: see above
    bool on = false;  // Auto: switched on (true) or off

    bool operator==(const LoggedInput&) const = default;
};

struct BattleInputLog {
    static constexpr int CurrentVersion = 1;
    // Bounds on what a log may hold: a real fight stays far below them.
    static constexpr std::size_t MaxInputs = 4096;
    static constexpr std::size_t MaxSquad = 8;
    static constexpr std::uint64_t MaxSeed = std::uint64_t{1} << 53;  // exact in any JSON reader

    std::string contentVersion;
    std::uint64_t seed = 0;
    int arenaRoom = 0;
    bool autoAtStart = false;
    std::vector<LoggedHero> squad;
    std::vector<LoggedHero> opponent;
    std::vector<LoggedInput> inputs;

    bool operator==(const BattleInputLog&) const = default;
};

nlohmann::ordered_json ToJson(const BattleInputLog& log);
// Reads a log strictly: any missing or ill-typed field fails with `error`
// naming it (a log is checked, not repaired).
bool BattleInputLogFromJson(const nlohmann::json& json, BattleInputLog& log, std::string& error);
