#pragma once
// Fight logs as a player's game makes them, for the services' tests: the
// squads as stored, and a fight played through the game's own battle code
// with the player's choices (the first usable skill, no target picked) for
// as long as `manualTurns` lasts, then auto battle.

#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "battle/BattleInputLog.h"
#include "flow/BattleRunner.h"
#include "flow/ContentVersion.h"
#include "flow/InputLogDriver.h"
#include "platform/engine/Paths.h"
#include "profile/records/HeroesData.h"
#include "profile/records/SquadInfo.h"

namespace arena_testing {

inline std::filesystem::path RepoContent() {
#ifdef STARSQUAD_SOURCE_DIR
    return std::filesystem::path(STARSQUAD_SOURCE_DIR) / "Prefabs";
#else
    return engine::DefaultContentRoot();  // the repository's, from a build tree
#endif
}

// A runner on the repository's content, with the game scene's types known.
inline std::unique_ptr<BattleRunner> MakeRunner() {
    RegisterGameTypes();
    return std::make_unique<BattleRunner>(RepoContent());
}

// The squad cells of a stored account as a log names them.
inline std::vector<LoggedHero> LoggedSquad(const std::string& heroesJson, const std::string& squadJson) {
    const HeroesData heroes = HeroesDataFromJson(nlohmann::json::parse(heroesJson));
    const SquadInfo squad = SquadInfoFromJson(nlohmann::json::parse(squadJson));
    std::vector<LoggedHero> logged;
    for (int id : squad.squadHeroes.value_or(std::vector<int>{})) {
        LoggedHero hero;
        for (const auto& record : heroes.heroesData.value_or(std::vector<std::shared_ptr<HeroData>>{})) {
            if (id >= 0 && record->ID == id) {
                hero = LoggedHero{id, record->Level, record->UpgradeLevel, record->SkillLevels,
                                  record->m_equippedItems.value_or(std::vector<int>{})};
            }
        }
        logged.push_back(hero);
    }
    return logged;
}

struct PlayedFight {
    BattleInputLog log;
    BattleResult result;
};

// Plays the fight: at each squad turn that the log does not answer yet, the
// player's choice is added and the fight replayed from its start (the same
// seed gives the same battle up to there).
inline PlayedFight PlayFight(BattleRunner& runner, std::vector<LoggedHero> squad, std::vector<LoggedHero> opponent,
                             std::uint64_t seed, int manualTurns) {
    PlayedFight fight;
    fight.log.contentVersion = ContentVersion(RepoContent());
    fight.log.seed = seed;
    fight.log.squad = std::move(squad);
    fight.log.opponent = std::move(opponent);
    for (int attempt = 0; attempt < 400; ++attempt) {
        BattleSetup setup;
        setup.arenaRoom = fight.log.arenaRoom;
        setup.seed = seed;
        setup.frameStep = 1.0f;
        InputLogDriver driver(fight.log);
        setup.driver = &driver;
        for (const LoggedHero& hero : fight.log.squad) {
            setup.squad.push_back(BattleHero{hero.id, hero.level, hero.upgradeLevel, hero.skillLevels, hero.items});
        }
        for (const LoggedHero& hero : fight.log.opponent) {
            setup.opponent.push_back(BattleHero{hero.id, hero.level, hero.upgradeLevel, hero.skillLevels, hero.items});
        }
        fight.result = runner.Run(setup);
        const std::string& error = fight.result.error;
        std::vector<LoggedInput>& inputs = fight.log.inputs;
        if (error.find("which the hero cannot use") != std::string::npos && !inputs.empty() &&
            inputs.back().kind == LoggedInput::Kind::Skill && inputs.back().skill < 6) {
            ++inputs.back().skill;  // that skill is cooling down: the next button
            continue;
        }
        const auto turnAt = error.find("the squad's turn ");
        if (turnAt == std::string::npos || error.find("has no choice") == std::string::npos) {
            return fight;  // finished, or refused for another reason
        }
        const int turn = std::stoi(error.substr(turnAt + 17));
        if (turn > manualTurns) {
            inputs.push_back(LoggedInput{LoggedInput::Kind::Auto, turn, -1, -1, true});
        } else {
            inputs.push_back(LoggedInput{LoggedInput::Kind::Skill, turn, 0, -1, false});
        }
    }
    return fight;
}

}  // namespace arena_testing
