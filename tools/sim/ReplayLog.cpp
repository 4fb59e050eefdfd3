/*
 * Replays one logged arena fight: the file is parsed as JSON, turned into a BattleInputLog, copied
 * into a MatchSetup and run once on a fresh backend. Each step that fails ends the function with a
 * reason on standard error and exit code 1, so standard output carries only a complete replay.
 */
#include "tools/sim/ReplayLog.h"

#include <cstdio>
#include <fstream>

#include "battle/BattleInputLog.h"
#include "flow/ContentVersion.h"
#include "tools/sim/GameBackend.h"
#include "tools/sim/Report.h"

namespace sim {

namespace {

std::vector<SquadMember> Members(const std::vector<LoggedHero>& heroes) {
    std::vector<SquadMember> members;
    members.reserve(heroes.size());
    for (const LoggedHero& hero : heroes) {
        members.push_back(SquadMember{hero.id, hero.level, hero.upgradeLevel, hero.skillLevels, hero.items});
    }
    return members;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
}

}  // namespace

int PrintReplayLog(const std::filesystem::path& contentRoot, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        return Fail(file + ": cannot be read");
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which must be
    // tested before the conversion uses it.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    BattleInputLog log;
    std::string error;
    if (json.is_discarded()) {
        return Fail(file + ": is not JSON");
    }
    if (!BattleInputLogFromJson(json, log, error)) {
        return Fail(file + ": " + error);
    }
    if (log.contentVersion != ContentVersion(contentRoot)) {
        std::fprintf(stderr, "%s: fought on content %s, replayed on %s: the battle may differ\n", file.c_str(),
                     log.contentVersion.c_str(), ContentVersion(contentRoot).c_str());
    }
    MatchSetup setup;
    setup.arenaRoom = log.arenaRoom;
    setup.squad = Members(log.squad);
    setup.opponent = Members(log.opponent);
    setup.recordLog = true;
    // The setup only points at the log, so log has to outlive Run.
    setup.inputLog = &log;
    const MatchResult result = MakeGameBackend(contentRoot)->Run(setup, log.seed);
    if (!result.error.empty()) {
        return Fail(file + ": the fight does not replay: " + result.error);
    }
    // The log carries the battle's own seed, not a batch seed, so RunSeed is not applied and the
    // run number is printed as 0.
    std::fputs(ReplayText(setup, result, log.seed, 0).c_str(), stdout);
    return 0;
}

}  // namespace sim
