/*
 * Formats finished results and runs no battles itself. A batch summary becomes either a text table
 * or a JSON document, and a single recorded battle becomes its event lines between a heading and a
 * result. All three start from MatchName and the squad, adding the opponent only for an arena
 * setup, so the squads must be passed exactly as they were fought. The functions return their
 * output and leave the printing to the caller.
 */
#include "tools/sim/Report.h"

#include <cstdio>

namespace sim {

namespace {

using nlohmann::json;

// The result holds at most 255 characters because snprintf cuts the rest. Squad lists, whose
// length varies, are therefore appended with + and not passed through here. The arguments are
// unchecked varargs, so each must match its conversion, and strings go in as c_str().
std::string Format(const char* format, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The member pointer picks the field, so ids and levels share one loop. Empty slots are kept to
// hold the positions: ids 0, -1 and 2 give "0,-1,2".
std::string JoinInts(const std::vector<SquadMember>& squad, int SquadMember::*field) {
    std::string text;
    for (const SquadMember& member : squad) {
        text += (text.empty() ? "" : ",") + std::to_string(member.*field);
    }
    return text;
}

// "Dax Orrin (0) L5".
std::string Label(const std::string& title, int id, int level) {
    return title + " (" + std::to_string(id) + ") L" + std::to_string(level);
}

json SampleJson(const SampleSummary& s) {
    // Braced pairs that each start with a string become a JSON object, not an array of arrays; the
    // other braced values here rely on the same rule.
    return {{"mean", s.mean}, {"median", s.median}, {"p90", s.p90}, {"count", s.count}};
}

json SquadJson(const std::vector<SquadMember>& squad) {
    // Starting from an explicit array makes an empty squad print as [] and not as null.
    json list = json::array();
    for (const SquadMember& m : squad) {
        list.push_back({{"id", m.id},
                        {"level", m.level},
                        {"upgradeLevel", m.upgradeLevel},
                        {"skillLevels", m.skillLevels},
                        {"items", m.items}});
    }
    return list;
}

}  // namespace

std::string MatchName(const MatchSetup& setup) {
    return setup.IsArena() ? "arena room " + std::to_string(setup.arenaRoom)
                           : setup.location + " level " + std::to_string(setup.level);
}

std::string SquadIds(const std::vector<SquadMember>& squad) {
    return JoinInts(squad, &SquadMember::id);
}

std::string SquadLevels(const std::vector<SquadMember>& squad) {
    return JoinInts(squad, &SquadMember::level);
}

std::string TextReport(const MatchSetup& setup, const BatchSummary& s, std::uint64_t seed) {
    std::string out = MatchName(setup) + ": squad " + SquadIds(setup.squad) + " at levels " + SquadLevels(setup.squad);
    if (setup.IsArena()) {
        out += " against " + SquadIds(setup.opponent) + " at levels " + SquadLevels(setup.opponent);
    }
    // The cast makes the argument match %llu on platforms where uint64_t is unsigned long.
    out += Format(", %d runs, seed %llu\n", s.runs, static_cast<unsigned long long>(seed));
    out += Format("win rate  %.3f  (95%% interval %.3f - %.3f)  %d won, %d lost, %d unfinished\n", s.WinRate(),
                  s.winInterval.low, s.winInterval.high, s.wins, s.losses, s.unfinished);
    out += Format("turns     mean %.2f  median %.1f  p90 %.0f", s.turns.mean, s.turns.median, s.turns.p90);
    // Without a won battle there is no sample, and its zeros would read like real turn counts.
    if (s.turnsWon.count > 0) {
        out += Format("   (won: mean %.2f  median %.1f  p90 %.0f)", s.turnsWon.mean, s.turnsWon.median, s.turnsWon.p90);
    }
    out += "\n\n";
    out += Format("%-6s %4s  %-32s %9s %9s %9s %7s\n", "side", "slot", "hero", "dealt", "taken", "healing", "deaths");
    for (const CombatantSummary& c : s.combatants) {
        // Multiplying by 100.0 first keeps the division in floating point: 3 deaths in 40 runs
        // give 7.5 %. Zero runs give 0 instead of a division by zero.
        const double deathRate = s.runs > 0 ? 100.0 * c.deaths / s.runs : 0.0;
        out += Format("%-6s %4d  %-32s %9.1f %9.1f %9.1f %6.1f%%\n", c.player ? "squad" : "enemy", c.slot,
                      Label(c.title, c.id, c.level).c_str(), c.damageDealt, c.damageTaken, c.healingDone, deathRate);
    }
    out += "(damage and healing are means per battle)\n";
    return out;
}

std::string ReplayText(const MatchSetup& setup, const MatchResult& result, std::uint64_t seed, int run) {
    std::string out = MatchName(setup) + ": squad " + SquadIds(setup.squad) + " at levels " + SquadLevels(setup.squad);
    if (setup.IsArena()) {
        out += " against " + SquadIds(setup.opponent) + " at levels " + SquadLevels(setup.opponent);
    }
    // The heading shows the batch seed and run number as passed in, which are what a user needs to
    // repeat the battle.
    out += Format(", seed %llu, run %d\n", static_cast<unsigned long long>(seed), run);
    for (const std::string& line : result.log) {
        out += line + "\n";
    }
    const char* outcome = result.outcome == Outcome::Won    ? "won"
                          : result.outcome == Outcome::Lost ? "lost"
                                                            : "unfinished";
    out += Format("result: %s after %d squad turns\n", outcome, result.turns);
    for (const CombatantRecord& c : result.combatants) {
        out += Format("  %-5s %d %-32s dealt %5d  taken %5d  healing %5d%s\n", c.player ? "squad" : "enemy", c.slot,
                      Label(c.title, c.id, c.level).c_str(), c.damageDealt, c.damageTaken, c.healingDone,
                      c.died ? "  fell" : "");
    }
    return out;
}

json JsonReport(const MatchSetup& setup, const BatchSummary& s, std::uint64_t seed) {
    json matchup = {{"name", MatchName(setup)}, {"squad", SquadJson(setup.squad)}};
    // The keys depend on the kind of match: readers find either arenaRoom and opponent, or
    // location and level.
    if (setup.IsArena()) {
        matchup["arenaRoom"] = setup.arenaRoom;
        matchup["opponent"] = SquadJson(setup.opponent);
    } else {
        matchup["location"] = setup.location;
        matchup["level"] = setup.level;
    }
    json combatants = json::array();
    for (const CombatantSummary& c : s.combatants) {
        // The rate is a fraction from 0 to 1 here, while the text table shows it as a percentage:
        // 0.075 against 7.5%.
        combatants.push_back({{"side", c.player ? "squad" : "enemy"},
                              {"slot", c.slot},
                              {"id", c.id},
                              {"title", c.title},
                              {"level", c.level},
                              {"damageDealt", c.damageDealt},
                              {"damageTaken", c.damageTaken},
                              {"healingDone", c.healingDone},
                              {"deaths", c.deaths},
                              {"deathRate", s.runs > 0 ? static_cast<double>(c.deaths) / s.runs : 0.0}});
    }
    // Unlike the text report, turnsWon is written even when no battle was won; its count of 0
    // tells the reader to ignore the figures.
    return {{"matchup", matchup},
            {"seed", seed},
            {"runs", s.runs},
            {"wins", s.wins},
            {"losses", s.losses},
            {"unfinished", s.unfinished},
            {"winRate", s.WinRate()},
            {"winRateInterval", {{"low", s.winInterval.low}, {"high", s.winInterval.high}, {"confidence", 0.95}}},
            {"turns", SampleJson(s.turns)},
            {"turnsWon", SampleJson(s.turnsWon)},
            {"aliveOnWin", s.aliveOnWin},
            {"combatants", combatants}};
}

}  // namespace sim
