/*
 * Runs simulator matches on the game's BattleRunner by translating in both directions: a
 * MatchSetup becomes a BattleSetup, and the BattleResult is copied back into a MatchResult. Run
 * and Summary both get the runner through Runner(), so they share one set of loaded content. Both
 * check the runner's error before using it.
 */
#include "tools/sim/GameBackend.h"

#include <optional>
#include <utility>

#include "app/GameTypes.h"
#include "flow/BattleRunner.h"
#include "flow/InputLogDriver.h"

namespace sim {

namespace {

std::vector<BattleHero> Heroes(const std::vector<SquadMember>& members) {
    std::vector<BattleHero> heroes;
    heroes.reserve(members.size());
    for (const SquadMember& m : members) {
        heroes.push_back({m.id, m.level, m.upgradeLevel, m.skillLevels, m.items});
    }
    return heroes;
}

Outcome ToOutcome(BattleResult::Outcome outcome) {
    switch (outcome) {
        case BattleResult::Outcome::Won:
            return Outcome::Won;
        case BattleResult::Outcome::Lost:
            return Outcome::Lost;
        case BattleResult::Outcome::Unfinished:
            break;
    }
    return Outcome::Unfinished;
}

}  // namespace

GameBattleBackend::GameBattleBackend(std::filesystem::path contentRoot) : m_root(std::move(contentRoot)) {}

// Defined here because the header only forward-declares BattleRunner, and destroying the
// unique_ptr needs the complete type.
GameBattleBackend::~GameBattleBackend() = default;

BattleRunner& GameBattleBackend::Runner() {
    // A runner whose load failed is kept too, so later calls report the same error without loading
    // again.
    if (!m_runner) {
        RegisterGameTypes();
        m_runner = std::make_unique<BattleRunner>(m_root);
    }
    return *m_runner;
}

ContentSummary GameBattleBackend::Summary() {
    BattleRunner& runner = Runner();
    // The error text is not passed on here; Run is what reports it.
    return runner.Error().empty() ? SummariseCatalogs(runner.Catalogs()) : ContentSummary{};
}

MatchResult GameBattleBackend::Run(const MatchSetup& setup, std::uint64_t seed) {
    MatchResult result;
    BattleRunner& runner = Runner();
    if (!runner.Error().empty()) {
        result.error = runner.Error();
        return result;
    }
    BattleSetup battle;
    if (setup.IsArena()) {
        battle.arenaRoom = setup.arenaRoom;
        battle.opponent = Heroes(setup.opponent);
    } else {
        const auto location = BattleRunner::ParseLocation(setup.location);
        if (!location) {
            result.error = "unknown location \"" + setup.location + "\"";
            return result;
        }
        battle.location = *location;
        battle.level = setup.level;
    }
    battle.squad = Heroes(setup.squad);
    battle.seed = seed;
    battle.frameStep = setup.frameStep;
    battle.recordLog = setup.recordLog;
    // Declared outside the if because battle.driver is a plain pointer to it: the driver has to
    // live until the battle has run.
    std::optional<InputLogDriver> logDriver;
    if (setup.inputLog != nullptr) {
        battle.driver = &logDriver.emplace(*setup.inputLog);
    }

    BattleResult ran = runner.Run(battle);
    // An error does not end the function: outcome, turns and combatants are copied whatever the
    // runner reported.
    result.error = std::move(ran.error);
    result.outcome = ToOutcome(ran.outcome);
    result.turns = ran.turns;
    result.gameSeconds = ran.gameSeconds;
    result.frames = ran.frames;
    result.log = std::move(ran.log);
    // Taken by non-const reference so that each title can be moved out of the local result.
    for (CombatantStats& c : ran.combatants) {
        result.combatants.push_back(
            {c.id, std::move(c.title), c.player, c.slot, c.level, c.damageDealt, c.damageTaken, c.healingDone, c.died});
    }
    return result;
}

std::unique_ptr<BattleBackend> MakeGameBackend(const std::filesystem::path& contentRoot) {
    return std::make_unique<GameBattleBackend>(contentRoot);
}

}  // namespace sim
