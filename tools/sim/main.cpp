// starsquad-sim: the battle simulator for balance work, and the content
// checker. Runs real battles of a campaign level or an arena match-up
// headless, many times from one seed, and reports win rates, turns and what
// each hero did; replays one battle turn by turn; prints the campaign's
// balance table.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "platform/engine/Paths.h"
#include "tools/sim/Batch.h"
#include "tools/sim/BatchPool.h"
#include "tools/sim/Campaign.h"
#include "tools/sim/Chart.h"
#include "tools/sim/ContentChecker.h"
#include "tools/sim/ContentSummary.h"
#include "tools/sim/GameBackend.h"
#include "tools/sim/ProgressBar.h"
#include "tools/sim/ReplayLog.h"
#include "tools/sim/Report.h"

namespace {

// Runs at least this long get a progress bar.
constexpr int ProgressBarRuns = 200;

// Command-line mistakes and match-ups the game could not have exit with this.
constexpr int UsageError = 2;

// Returns the exit code along with printing the message, so that a caller can refuse and leave in
// one statement.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "starsquad-sim: %s\n", message.c_str());
    return UsageError;
}

// A content folder holds at least one template or asset file.
bool HoldsContent(const std::filesystem::path& root) {
    std::error_code ec;
    // The error_code overloads keep the walk from throwing: a folder that cannot be opened ends
    // the loop and counts as holding no content. The first .json file found ends the search.
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            return true;
        }
    }
    return false;
}

// What is wrong with a squad as the game could field it; none when fine.
std::optional<std::string> SquadProblem(const char* option, const std::vector<sim::SquadMember>& squad,
                                        std::size_t upgradesGiven) {
    if (squad.size() > static_cast<std::size_t>(sim::SquadSlots)) {
        return std::string(option) + ": a squad has at most 3 slots, got " + std::to_string(squad.size());
    }
    bool anyHero = false;
    for (std::size_t i = 0; i < squad.size(); ++i) {
        const sim::SquadMember& m = squad[i];
        // A negative id marks an empty slot. Such slots skip the level and upgrade checks below,
        // but at least one slot must hold a hero.
        anyHero = anyHero || m.id >= 0;
        // With 5 upgrades at most, the highest level is 10 * 6 = 60, whatever upgrades this hero
        // has.
        const int maxLevel = 10 * (sim::MaxUpgradeLevel + 1);
        if (m.id >= 0 && (m.level < 1 || m.level > maxLevel)) {
            return "hero " + std::to_string(m.id) + ": level " + std::to_string(m.level) + " is outside 1 to " +
                   std::to_string(maxLevel);
        }
        if (m.id >= 0 && (m.upgradeLevel < 0 || m.upgradeLevel > sim::MaxUpgradeLevel)) {
            return "hero " + std::to_string(m.id) + ": upgrade level " + std::to_string(m.upgradeLevel) +
                   " is outside 0 to " + std::to_string(sim::MaxUpgradeLevel);
        }
        // Only slots whose upgrade level was typed in are held to its cap: level 15 with 0
        // upgrades exceeds 10 and is refused. For the other slots Members has already derived an
        // upgrade level that fits, so callers pass how many were given, or 0 for none.
        if (m.id >= 0 && i < upgradesGiven && m.level > 10 * (m.upgradeLevel + 1)) {
            return "hero " + std::to_string(m.id) + ": level " + std::to_string(m.level) + " is above the cap " +
                   std::to_string(10 * (m.upgradeLevel + 1)) + " of upgrade level " + std::to_string(m.upgradeLevel);
        }
    }
    if (!anyHero) {
        return std::string(option) + ": the squad has no hero";
    }
    return std::nullopt;
}

// The exit code tells the cases apart: 2 for a folder without content, 1 for problems found and 0
// for none. Problems go to standard output one per line, and the closing verdict goes to standard
// error, so the list can be piped on its own.
int RunCheck(const std::filesystem::path& root) {
    if (!HoldsContent(root)) {
        return Refuse("--content " + root.string() + ": the folder holds no content files (*.json)");
    }
    content_check::ContentChecker checker(root);
    const auto problems = checker.Run();
    for (const std::string& line : problems) {
        std::printf("%s\n", line.c_str());
    }
    if (!problems.empty()) {
        std::fprintf(stderr, "content check: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                     root.string().c_str());
        return 1;
    }
    std::fprintf(stderr, "content check: %s is fine (%s)\n", root.string().c_str(),
                 content_check::Summary(checker.Counts()).c_str());
    return 0;
}

// Squad members from the command line's lists; a level without an upgrade
// level gets the fewest upgrades whose level cap allows it.
std::vector<sim::SquadMember> Members(const std::vector<int>& ids, const std::vector<int>& levels,
                                      const std::vector<int>& upgrades) {
    std::vector<sim::SquadMember> members;
    // The ids decide the squad's size. Levels or upgrades beyond the last id are ignored, and a
    // slot without a level gets 1. Values are not checked here; SquadProblem does that afterwards.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        sim::SquadMember m;
        m.id = ids[i];
        m.level = i < levels.size() ? levels[i] : 1;
        // Level 10 needs 0 upgrades, level 11 needs 1 and level 21 needs 2. The max keeps a
        // negative level from yielding a negative upgrade level, so the level itself is what gets
        // reported.
        m.upgradeLevel = i < upgrades.size() ? upgrades[i] : std::max(0, (m.level - 1) / 10);
        members.push_back(m);
    }
    return members;
}

// "2:1:1" -> {2, 1, 1}; false for anything else.
bool ParseSkillLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    std::size_t start = 0;
    // The comparison includes the end of the text so that an empty text or a trailing colon gets
    // one more pass, finds an empty part and fails. After a proper last part, start is one past
    // the size and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(':', start), text.size());
        const std::string part = text.substr(start, end - start);
        // Allowing digits only rules out signs and spaces, and at most three of them keeps stoi
        // from throwing on overflow. On failure, levels may already hold the parts read before the
        // bad one.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 3) {
            return false;
        }
        levels.push_back(std::stoi(part));
        start = end + 1;
    }
    return true;
}

// Frees every backend on the pool thread that drove it.
class FreeOnTheirThreads {
public:
    FreeOnTheirThreads(sim::BatchPool& pool, std::vector<std::unique_ptr<sim::GameBattleBackend>>& owned)
        : m_pool(pool), m_owned(owned) {}
    FreeOnTheirThreads(const FreeOnTheirThreads&) = delete;
    FreeOnTheirThreads& operator=(const FreeOnTheirThreads&) = delete;
    ~FreeOnTheirThreads() {
        // The index must name the same backend in the pool and in m_owned, which holds because
        // main fills both lists in the same order. Both references have to outlive this object.
        m_pool.RunOnAll([this](sim::BattleBackend&, std::size_t index) { m_owned[index].reset(); });
    }

private:
    sim::BatchPool& m_pool;
    std::vector<std::unique_ptr<sim::GameBattleBackend>>& m_owned;
};

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what can throw here is CLI11's set-up, a programming error
int main(int argc, char** argv) {
    CLI::App cli{"starsquad-sim: battle simulator and content checker for starsquad"};
    bool check = false;
    std::string content;
    std::string location;
    int level = 0;
    int arenaRoom = -1;
    std::vector<int> squad{0, 1, 2};
    std::vector<int> heroLevels;
    std::vector<int> upgradeLevels;
    std::vector<std::string> skillLevels;
    int tableLevels = -1;
    std::vector<int> opponentSquad;
    std::vector<int> opponentLevels;
    int runs = 1000;
    std::uint64_t seed = 1;
    int replay = -1;
    std::string replayLog;
    bool table = false;
    bool markdown = false;
    std::string svgFile;
    int replays = 1;
    std::string model = "replay";
    int levelsPerDay = 4;
    std::string dailyRewardsFile;
    float step = 1.0f;
    bool json = false;
    bool quiet = false;
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    cli.add_flag("--check", check, "Validate every content file and exit non-zero on any problem");
    cli.add_option("--content", content,
                   "DIR is the content folder (the layout of the shipped Prefabs/) to simulate, or to validate "
                   "with --check, instead of the shipped one")
        ->check(CLI::ExistingDirectory)
        ->type_name("DIR");
    auto* locationOption =
        cli.add_option("--location", location, "Campaign location: Spaceship, Mars, Forge, Laguna, Pegasus, Proxima");
    cli.add_option("--level", level, "Level index within the location (from 0)")->needs(locationOption);
    auto* arenaOption =
        cli.add_option("--arena-room", arenaRoom, "Arena room index: an arena match-up")->excludes(locationOption);
    cli.add_option("--squad", squad, "Hero ids per squad slot, -1 for an empty slot")->delimiter(',');
    cli.add_option("--hero-levels", heroLevels, "Level per squad slot (default 1)")->delimiter(',');
    cli.add_option("--upgrade-levels", upgradeLevels,
                   "Upgrades bought per squad slot (default: the fewest whose level cap allows the level)")
        ->delimiter(',');
    cli.add_option("--skill-levels", skillLevels,
                   "Skill levels per squad slot, colon-separated in skill order (e.g. 2:1:1,1:1:1,1:1:2)")
        ->delimiter(',');
    cli.add_option("--opponent-squad", opponentSquad, "Arena opponent's hero ids per slot")
        ->delimiter(',')
        ->needs(arenaOption);
    cli.add_option("--opponent-levels", opponentLevels, "Arena opponent's level per slot")
        ->delimiter(',')
        ->needs(arenaOption);
    cli.add_option("--runs", runs, "Battles to run (per level with --table)")->check(CLI::Range(1, 100000000));
    cli.add_option("--seed", seed, "Seed of the batch; run N uses a seed derived from it and N");
    cli.add_option("--replay", replay, "Print the turn-by-turn log of run N of the batch")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--replay-log", replayLog, "Print the turn-by-turn battle of an arena fight's input log")
        ->type_name("FILE");
    auto* tableFlag =
        cli.add_flag("--table", table, "Run every level of every location with the squad a player would have there");
    cli.add_flag("--markdown", markdown, "With --table: print the table as Markdown");
    cli.add_option("--svg", svgFile, "With --table: also draw the win rate per level as a chart into FILE (SVG)")
        ->type_name("FILE")
        ->needs(tableFlag);
    // The variable stays -1 unless the option is given, and the table run receives that -1 as its
    // level limit. The check refuses negative numbers from the user, so the two cannot be
    // confused.
    cli.add_option("--table-levels", tableLevels, "With --table: play only the first N levels of the campaign")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--replays", replays, "With --table: wins of every level beyond the first (default: the model's)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--model", model,
                   "With --table: the model player; replay wins every level twice, once clears each level once "
                   "and takes the daily rewards")
        ->check(CLI::IsMember({"replay", "once"}))
        ->capture_default_str();
    cli.add_option("--levels-per-day", levelsPerDay, "With --model once: levels cleared per day of daily rewards")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    cli.add_option("--daily-rewards", dailyRewardsFile,
                   "With --model once: the daily reward list (default: the shipped seed/dailyRewards.json)")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    cli.add_option("--step", step,
                   "Longest game-time step of a simulated frame, seconds (outcomes do not depend on it)")
        ->check(CLI::Range(0.001f, 1.0f));
    cli.add_flag("--json", json, "Print machine-readable results");
    cli.add_flag("--quiet", quiet, "No progress bar (there is none unless standard error is a terminal)");
    cli.add_option("--threads", threads, "Threads to run a batch on (default: all cores); results do not depend on it")
        ->check(CLI::Range(1, 256));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version print and succeed; every mistake is a usage error.
        const int status = cli.exit(error);
        return status == 0 ? 0 : UsageError;
    }

    // Results go to standard output as plain lines; the loaders' log stays quiet.
    spdlog::set_level(spdlog::level::off);
    const std::filesystem::path root = content.empty() ? engine::DefaultContentRoot() : std::filesystem::path(content);
    if (check) {
        // Checking and replaying a log both return before the pool is built, so neither loads
        // content once per thread.
        return RunCheck(root);
    }
    if (!replayLog.empty()) {
        return sim::PrintReplayLog(root, replayLog);
    }
    // Without a table, a location or an arena room there is nothing to fight; this prints the help
    // and counts as success.
    if (!table && location.empty() && arenaRoom < 0) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    }

    // One backend (its own engine and loaded content) per thread of a pool.
    // Every thread loads its content side by side; the first one's gives the
    // summary, so this thread loads it once.
    std::vector<std::unique_ptr<sim::GameBattleBackend>> owned;
    std::vector<sim::BattleBackend*> backends;
    // A replay is a single battle, so one backend is enough and the thread option is not used for
    // it.
    for (int t = 0; t < (replay >= 0 ? 1 : threads); ++t) {
        owned.push_back(std::make_unique<sim::GameBattleBackend>(root));
        backends.push_back(owned.back().get());
    }
    sim::BattleBackend* backend = backends.front();
    // The order of declarations matters. Locals are destroyed in reverse, so freeBackends runs its
    // tasks first, while the pool is still alive, and the emptied owned list goes last.
    sim::BatchPool pool(backends);
    // At the end each thread frees its own engine, side by side.
    const FreeOnTheirThreads freeBackends(pool, owned);
    sim::ContentSummary summary;
    // Only index 0 writes the summary, and each other task touches just its own backend, so the
    // tasks need no lock. The code below reads the summary straight after this call and so depends
    // on the tasks having finished by then.
    pool.RunOnAll([&owned, &summary](sim::BattleBackend&, std::size_t index) {
        if (index == 0) {
            summary = owned.front()->Summary();
        } else {
            owned[index]->Load();
        }
    });
    // The terminal test keeps carriage returns out of redirected error output. A replay draws no
    // bar because it runs one battle.
    const bool showProgress = !quiet && replay < 0 && isatty(fileno(stderr)) == 1;

    if (table) {
        const sim::CampaignModel campaignModel =
            model == "once" ? sim::CampaignModel::Once : sim::CampaignModel::Replay;
        std::vector<int> dailyCredits;
        // Only the once model reads the reward file, so a missing file does not stop a table made
        // with the replay model. Otherwise the list stays empty.
        if (campaignModel == sim::CampaignModel::Once) {
            const std::filesystem::path file = dailyRewardsFile.empty()
                                                   ? engine::DataFolder() / "seed" / "dailyRewards.json"
                                                   : std::filesystem::path(dailyRewardsFile);
            std::string error;
            dailyCredits = sim::ReadDailyRewardCredits(file, root, error);
            if (!error.empty()) {
                std::fprintf(stderr, "starsquad-sim: --daily-rewards %s\n", error.c_str());
                return UsageError;
            }
        }
        sim::CampaignOptions options = sim::ModelOptions(campaignModel, dailyCredits, levelsPerDay);
        // The variables always hold a value, so count is what tells whether the user gave the
        // option. Without --runs the table keeps the model's own number and not the 1000 that a
        // single match-up defaults to; --replays works the same way.
        options.runs = cli.count("--runs") ? runs : options.runs;
        options.replays = cli.count("--replays") ? replays : options.replays;
        options.seed = seed;
        options.frameStep = step;
        options.levelLimit = tableLevels;
        sim::ProgressBar bar("table", showProgress);
        const auto rows =
            sim::RunCampaign(pool, summary, options, [&](int done, int total) { bar.Update(done, total); });
        // The bar's line has to end before the chart error or the table is printed, or they would
        // continue on the same terminal line.
        bar.Finish();
        if (!svgFile.empty()) {
            std::FILE* out = std::fopen(svgFile.c_str(), "w");
            const std::string chart = sim::CampaignWinRateSvg(rows);
            const bool written = out != nullptr && std::fwrite(chart.data(), 1, chart.size(), out) == chart.size();
            // The order of the tests matters: the null test keeps fclose from getting a null file,
            // and fclose comes before the written flag so that the file is closed even after a
            // short write. Buffered data may reach the disk only on closing, so a failed fclose
            // also counts as a failed write.
            if (out == nullptr || std::fclose(out) != 0 || !written) {
                std::fprintf(stderr, "starsquad-sim: --svg %s: cannot write the chart\n", svgFile.c_str());
                return 1;
            }
        }
        // JSON wins when both --json and --markdown are given.
        const std::string text = json       ? sim::CampaignTableJson(rows).dump(2) + "\n"
                                 : markdown ? sim::CampaignTableMarkdown(rows)
                                            : sim::CampaignTableText(rows);
        std::fputs(text.c_str(), stdout);
        return 0;
    }

    sim::MatchSetup setup;
    if (arenaRoom >= 0) {
        // The room count comes from the loaded content, so this test can only run after the
        // summary has been filled.
        if (arenaRoom >= summary.arenaRooms) {
            return Refuse("--arena-room " + std::to_string(arenaRoom) + ": the content has " +
                          std::to_string(summary.arenaRooms) + " arena room(s)");
        }
        setup.arenaRoom = arenaRoom;
        if (opponentSquad.empty()) {
            return Refuse("--arena-room " + std::to_string(arenaRoom) +
                          ": an arena match-up needs an opponent (--opponent-squad)");
        }
        setup.opponent = Members(opponentSquad, opponentLevels, {});
        // Passing 0 skips the cap check, since the opponent's upgrade levels were all derived from
        // the levels. The range of 1 to 60 still applies.
        if (const auto problem = SquadProblem("--opponent-squad", setup.opponent, 0)) {
            return Refuse(*problem);
        }
    } else {
        // An unknown location and one without levels both count 0. Testing this first also keeps
        // the next message from offering levels 0 to -1.
        if (summary.LevelCount(location) == 0) {
            return Refuse("--location " + location + ": no such location with levels");
        }
        if (level < 0 || level >= summary.LevelCount(location)) {
            return Refuse("--level " + std::to_string(level) + ": " + location + " has levels 0 to " +
                          std::to_string(summary.LevelCount(location) - 1));
        }
        setup.location = location;
        setup.level = level;
    }
    setup.squad = Members(squad, heroLevels, upgradeLevels);
    if (const auto problem = SquadProblem("--squad", setup.squad, upgradeLevels.size())) {
        return Refuse(*problem);
    }
    // Lists beyond the last squad slot are ignored. A slot without a list keeps an empty one,
    // which stands for level 1 in every skill.
    for (std::size_t i = 0; i < skillLevels.size() && i < setup.squad.size(); ++i) {
        if (!ParseSkillLevels(skillLevels[i], setup.squad[i].skillLevels)) {
            return Refuse("--skill-levels: \"" + skillLevels[i] + "\" is not a colon-separated list of levels");
        }
    }
    setup.frameStep = step;

    if (replay >= 0) {
        setup.recordLog = true;
        // This runs on the calling thread, past the pool, with the seed that run N of the batch
        // would get. Showing the battle behind a batch result therefore takes the same setup and
        // the same --seed.
        const sim::MatchResult result = backend->Run(setup, sim::RunSeed(seed, replay));
        if (!result.error.empty()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            return 1;
        }
        std::fputs(sim::ReplayText(setup, result, seed, replay).c_str(), stdout);
        return 0;
    }

    // A short batch is over quickly, so below 200 runs the bar is created disabled and its calls
    // do nothing.
    sim::ProgressBar bar("battles", showProgress && runs >= ProgressBarRuns);
    const sim::BatchSummary batch =
        sim::RunBatch(pool, setup, runs, seed, [&](int done, int total) { bar.Update(done, total); });
    bar.Finish();
    // A batch that could not be set up prints no report and exits with 1, which keeps it apart
    // from the usage errors that exit with 2.
    if (!batch.error.empty()) {
        std::fprintf(stderr, "%s\n", batch.error.c_str());
        return 1;
    }
    // The JSON is indented by 2 and gets its own newline, because dump does not end with one; the
    // text report already does.
    const std::string text =
        json ? sim::JsonReport(setup, batch, seed).dump(2) + "\n" : sim::TextReport(setup, batch, seed);
    std::fputs(text.c_str(), stdout);
    return 0;
}
