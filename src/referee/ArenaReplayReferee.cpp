/*
 * Judges an arena fight by playing it again from its input log. Judge() parses the log, compares
 * its content version, seed and both squads with what the arena holds, checks the room, and only
 * then runs the battle, so a log that does not fit costs no replay. The verdict comes from the
 * replay's own result. Battle runners are kept per thread and content root, since the engine has
 * per-thread state. Trouble with the arena's own content gets other error codes than a log that
 * does not fit.
 */
#include "referee/ArenaReplayReferee.h"

#include <map>
#include <mutex>
#include <thread>

#include "app/GameTypes.h"
#include "battle/BattleInputLog.h"
#include "flow/BattleRunner.h"
#include "flow/ContentVersion.h"
#include "flow/InputLogDriver.h"
#include "platform/engine/Paths.h"
#include "profile/records/HeroesData.h"
#include "profile/records/LenientJson.h"
#include "profile/records/SquadInfo.h"

namespace referee {

namespace {

using services::ErrorCode;
using services::Status;

Status Refused(const std::string& why) {
    return Status::Error(ErrorCode::InvalidArgument, "The arena fight does not replay: " + why);
}

using Runners = std::map<std::filesystem::path, std::unique_ptr<BattleRunner>>;

// Made on its first use, which comes after the thread's first runner: so it
// is destroyed at the thread's end before the engine's own per-thread state.
Runners& ThreadRunners() {
    // One map for each thread, so no lock is needed and a runner stays on the thread that made it.
    thread_local Runners runners;
    return runners;
}

BattleRunner& RunnerFor(const std::filesystem::path& root) {
    // One runner per thread and content root, made on the thread's first fight.
    thread_local bool made = false;
    // The flag is set only once the constructor has returned, so a throw there leaves the next
    // call to try again. Calling ThreadRunners() before that would build the map first and turn
    // round the order of destruction.
    if (!made) {
        // Once for the whole process, unlike the thread-local flag; other threads wait here until
        // the registration is done.
        static std::once_flag registered;
        std::call_once(registered, RegisterGameTypes);  // the game scene holds them all
        auto first = std::make_unique<BattleRunner>(root);
        made = true;
        ThreadRunners().emplace(root, std::move(first));
    }
    // A root not yet in the map gets a null pointer from operator[], filled just below. A runner
    // whose Error() is set stays in the map too, so its load is not repeated on this thread.
    std::unique_ptr<BattleRunner>& runner = ThreadRunners()[root];
    if (!runner) {
        runner = std::make_unique<BattleRunner>(root);
    }
    return *runner;
}

LoggedHero StoredHero(const HeroData& record) {
    LoggedHero hero;
    hero.id = record.ID;
    hero.level = record.Level;
    hero.upgradeLevel = record.UpgradeLevel;
    hero.skillLevels = record.SkillLevels;
    // Absent items become an empty list, the same as a hero with nothing equipped.
    hero.items = record.m_equippedItems.value_or(std::vector<int>{});
    return hero;
}

// The stored squad as the log should name it: each squad cell's hero record.
std::vector<LoggedHero> StoredSquad(const std::string& heroesText, const std::string& squadText) {
    // Missing or unreadable text counts as an empty object. Without a readable squad the result
    // has no slots, so a log that names three is refused on the count.
    const nlohmann::json heroesJson = records::ParseObject(heroesText).value_or(nlohmann::json::object());
    const nlohmann::json squadJson = records::ParseObject(squadText).value_or(nlohmann::json::object());
    const HeroesData heroes = HeroesDataFromJson(heroesJson);
    const SquadInfo squad = SquadInfoFromJson(squadJson);
    std::vector<LoggedHero> stored;
    for (int id : squad.squadHeroes.value_or(std::vector<int>{})) {
        LoggedHero hero;  // an empty cell, or a hero without a record
        if (id >= 0 && heroes.heroesData) {
            for (const auto& record : *heroes.heroesData) {
                if (record && record->ID == id) {
                    hero = StoredHero(*record);
                    // The first record with the id is the one that counts.
                    break;
                }
            }
        }
        // Pushed for empty cells too, so that index i means the same squad cell here and in the
        // log.
        stored.push_back(hero);
    }
    return stored;
}

std::string Describe(const LoggedHero& hero) {
    return hero.id < 0 ? std::string("an empty slot") : "hero " + std::to_string(hero.id);
}

// Empty when the log's squad is the stored one, else what differs.
std::string CompareSquads(const char* side, const std::vector<LoggedHero>& logged,
                          const std::vector<LoggedHero>& stored) {
    // Checked first, because the loop below uses one index for both lists.
    if (logged.size() != stored.size()) {
        return std::string(side) + " has " + std::to_string(logged.size()) + " slots; the stored squad has " +
               std::to_string(stored.size());
    }
    for (std::size_t i = 0; i < logged.size(); ++i) {
        // The id is compared before the whole record, so that a different hero is named by slot
        // and a changed one by its id.
        if (logged[i].id != stored[i].id) {
            return std::string(side) + " slot " + std::to_string(i) + " holds " + Describe(logged[i]) +
                   "; the stored squad has " + Describe(stored[i]);
        }
        if (logged[i] != stored[i]) {
            return std::string(side) + " " + Describe(logged[i]) +
                   " differs from its stored record (level, upgrades, skill levels or items)";
        }
    }
    return {};
}

BattleHero ToBattleHero(const LoggedHero& hero) {
    return BattleHero{hero.id, hero.level, hero.upgradeLevel, hero.skillLevels, hero.items};
}

}  // namespace

ArenaReplayReferee::ArenaReplayReferee(std::filesystem::path contentRoot)
    : m_contentRoot(contentRoot.empty() ? engine::DefaultContentRoot() : std::move(contentRoot)) {
    // Taken once at construction; each log is compared with this value.
    m_contentVersion = ::ContentVersion(m_contentRoot);
}

services::Status ArenaReplayReferee::CheckContent() const {
    // On a thread of its own: a runner's engine must not become the caller's.
    std::string error;
    // join() comes before error is read, so the captured reference stays valid and the write is
    // finished. The runner ends with its thread: this tests the loading but leaves no runner ready
    // for Judge().
    std::thread([this, &error] { error = RunnerFor(m_contentRoot).Error(); }).join();
    if (!error.empty()) {
        return Status::Error(ErrorCode::NotFound, "the arena's content could not be loaded: " + error);
    }
    return Status::Ok();
}

services::Result<services::RefereeVerdict> ArenaReplayReferee::Judge(const services::RefereeCase& fight) {
    // The calling thread's own runner; the first fight on a thread also pays for making it.
    BattleRunner& runner = RunnerFor(m_contentRoot);
    if (!runner.Error().empty()) {
        // Not Refused(), since the fault lies with the arena and not with the log.
        return Status::Error(ErrorCode::Storage, "The arena cannot replay fights: " + runner.Error());
    }
    BattleInputLog log;
    std::string malformed;
    if (!BattleInputLogFromJson(fight.log, log, malformed)) {
        return Refused("the log is malformed: " + malformed);
    }
    // Comes before the seed and squad checks, so a player on other content is told to update even
    // if those differ as well.
    if (log.contentVersion != m_contentVersion) {
        return Status::Error(ErrorCode::OutdatedClient, "The arena fight was fought on other game content (" +
                                                            log.contentVersion + ") than the arena has (" +
                                                            m_contentVersion + "): please update the game");
    }
    // Compared only when the case carries a seed; the replay below uses the log's seed, which then
    // equals it.
    if (fight.seed && log.seed != *fight.seed) {
        return Refused("the log's seed " + std::to_string(log.seed) + " is not the one the arena gave the fight");
    }
    // An empty text means the squads match. Since the replay is set up from the log's squads, both
    // must equal the stored ones before it starts.
    if (std::string differs = CompareSquads("the squad", log.squad, StoredSquad(fight.playerHeroes, fight.playerSquad));
        !differs.empty()) {
        return Refused(differs);
    }
    if (std::string differs =
            CompareSquads("the opponent", log.opponent, StoredSquad(fight.opponentHeroes, fight.opponentSquad));
        !differs.empty()) {
        return Refused(differs);
    }
    // Valid rooms run from 0 to the count less one: with 5 rooms, 4 is accepted and 5 refused. The
    // sign is tested before the cast, which would turn -1 into a huge number.
    if (!runner.Error().empty() || log.arenaRoom < 0 ||
        static_cast<std::size_t>(log.arenaRoom) >= runner.Catalogs().GetArenaLevels().size()) {
        return Refused("there is no arena room " + std::to_string(log.arenaRoom));
    }
    BattleSetup setup;
    setup.arenaRoom = log.arenaRoom;
    setup.seed = log.seed;
    setup.frameStep = 1.0f;
    InputLogDriver driver(log);
    // Passed by address, so the driver must live until Run() returns; as a local of this function
    // it does.
    setup.driver = &driver;
    for (const LoggedHero& hero : log.squad) {
        setup.squad.push_back(ToBattleHero(hero));
    }
    for (const LoggedHero& hero : log.opponent) {
        setup.opponent.push_back(ToBattleHero(hero));
    }
    const BattleResult result = runner.Run(setup);
    // An error during the replay is put down to the log, as the content was found loaded above.
    if (!result.error.empty()) {
        return Refused(result.error);
    }
    // Without an end there is no winner to name, so this is refused and not counted as a loss.
    if (result.outcome == BattleResult::Outcome::Unfinished) {
        return Refused("the battle does not finish");
    }
    // A finished fight that was not won is still a valid verdict, with false and its number of
    // turns, and not an error.
    return services::RefereeVerdict{result.outcome == BattleResult::Outcome::Won, result.turns};
}

}  // namespace referee
