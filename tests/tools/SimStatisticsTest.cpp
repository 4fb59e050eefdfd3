#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "tools/sim/Campaign.h"
#include "tools/sim/Chart.h"
#include "tools/sim/Match.h"
#include "tools/sim/Report.h"
#include "tools/sim/Statistics.h"

namespace {

TEST(SimStatistics, WilsonIntervalStaysInsideTheRangeAndMatchesKnownValues) {
    struct Case {
        int successes;
        int trials;
        double low;
        double high;
    };
    const Case cases[] = {
        {0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634},     {10, 10, 0.7225, 1.0},
        {1, 1, 0.2065, 1.0},  {734, 1000, 0.7057, 0.7606}, {0, 0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        const sim::Interval interval = sim::WilsonInterval(c.successes, c.trials);
        EXPECT_NEAR(interval.low, c.low, 5e-4) << c.successes << "/" << c.trials;
        EXPECT_NEAR(interval.high, c.high, 5e-4) << c.successes << "/" << c.trials;
    }
}

TEST(SimStatistics, MedianAndNinetiethPercentileByNearestRank) {
    struct Case {
        std::vector<double> values;
        double mean;
        double median;
        double p90;
    };
    const Case cases[] = {
        {{}, 0.0, 0.0, 0.0},
        {{7}, 7.0, 7.0, 7.0},
        {{3, 1, 2}, 2.0, 2.0, 3.0},
        {{4, 1, 3, 2}, 2.5, 2.5, 4.0},
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5.5, 5.5, 9.0},       // rank 9 of 10
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6.0, 6.0, 10.0},  // rank ceil(9.9) = 10
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 50}, 9.5, 5.0, 5.0},
    };
    for (const Case& c : cases) {
        const sim::SampleSummary s = sim::Summarise(c.values);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.p90, c.p90) << "count " << c.values.size();
        EXPECT_EQ(s.count, static_cast<int>(c.values.size()));
    }
}

TEST(SimStatistics, RunSeedsAreStableAndDistinct) {
    EXPECT_EQ(sim::RunSeed(7, 3), sim::RunSeed(7, 3));
    EXPECT_NE(sim::RunSeed(7, 3), sim::RunSeed(7, 4));
    EXPECT_NE(sim::RunSeed(7, 3), sim::RunSeed(8, 3));
    // Neighbouring batches do not share runs shifted by one.
    EXPECT_NE(sim::RunSeed(7, 1), sim::RunSeed(8, 0));
}

sim::SquadMember Member(int id, int level) {
    sim::SquadMember member;
    member.id = id;
    member.level = level;
    return member;
}

// The campaign model mirrors the game's rules for enemy scaling and upgrade
// prices; these are the game's own worked examples.
TEST(SimCampaignModel, FollowsTheGamesScalingAndUpgradePrices) {
    const std::vector<sim::SquadMember> squad{Member(-1, 1), Member(3, 6), Member(4, 9)};
    EXPECT_THAT(sim::ScaledEnemyLevels({2, 2}, squad), ::testing::ElementsAre(4, 4));
    EXPECT_THAT(sim::ScaledEnemyLevels({5, 5}, squad), ::testing::ElementsAre(5, 5)) << "never scaled down";
    EXPECT_THAT(sim::ScaledEnemyLevels({99, 95}, {Member(0, 100), Member(1, 100), Member(2, 100)}),
                ::testing::ElementsAre(100, 97))
        << "capped at 100";

    const int common[] = {500, 2298, 5606, 10557, 17247};
    const int rare[] = {520, 2457, 6092, 11605, 19130};
    for (int u = 0; u < 5; ++u) {
        EXPECT_EQ(sim::UpgradeCost(0, u), common[u]) << u;
        EXPECT_EQ(sim::UpgradeCost(1, u), rare[u]) << u;
    }
}

// A battle backend that wins every battle with the whole squad standing.
class AlwaysWins : public sim::BattleBackend {
public:
    sim::MatchResult Run(const sim::MatchSetup& setup, std::uint64_t) override {
        sim::MatchResult result;
        result.outcome = sim::Outcome::Won;
        result.turns = 5;
        for (const sim::SquadMember& m : setup.squad) {
            sim::CombatantRecord c;
            c.id = m.id;
            c.player = true;
            result.combatants.push_back(c);
        }
        return result;
    }
};

TEST(SimCampaignModel, WinsPayExperienceUpgradesAndPlannedHeroes) {
    sim::ContentSummary content;
    content.levels = {
        {"Spaceship", 0, 100, 100, 100, {}}, {"Mars", 0, 2000, 1000, 1000, {}}, {"Laguna", 0, 1, 1, 1, {}}};
    for (int id : {0, 1, 2, 6}) {
        content.heroes.push_back({id, "Hero" + std::to_string(id), id == 6 ? 1 : 0, 500, false, {{"Skill", true, 5}}});
    }
    sim::CampaignOptions options;
    options.runs = 2;
    options.replays = 1;
    options.startCredits = 0;
    options.purchases = {{"Laguna", 6, 2}};
    AlwaysWins backend;
    const auto rows = sim::RunCampaign(backend, content, options);
    ASSERT_EQ(rows.size(), 3u);

    // Two wins of 160 experience each: level 2 (needs 120), then level 3 (needs 140).
    EXPECT_THAT(rows[1].squad, ::testing::SizeIs(3));
    EXPECT_EQ(sim::SquadLevels(rows[1].squad), "3,3,3");
    EXPECT_EQ(rows[1].credits, 200);

    // 3200 experience at level 3 buys twenty levels at 161 each, cut back to
    // the cap of 10; the credits upgrade the first two heroes at once and the
    // third after the next win, when it stands at its cap with a full bar.
    const auto& squad = rows[2].squad;
    EXPECT_EQ(sim::SquadIds(squad), "0,2,6");
    EXPECT_EQ(sim::SquadLevels(squad), "20,20,10") << "the newcomer takes the replaced hero's level";
    EXPECT_EQ(squad[0].upgradeLevel, 1);
    EXPECT_EQ(squad[2].upgradeLevel, 1);
    EXPECT_THAT(squad[0].skillLevels, ::testing::ElementsAre(2));
    EXPECT_EQ(rows[2].credits, 200) << "2200 earned on Mars, 3 upgrades of 500, the rare hero for 500";
    EXPECT_THAT(rows[2].notes, ::testing::Contains(::testing::HasSubstr("bought Hero6")));
}

// The first-time player: one win per level, and the daily reward of each
// day before its first level, the login run starting again after its last
// day (the day all rewards are claimed pays nothing).
TEST(SimCampaignModel, OnceClearsEachLevelOnceAndTakesTheDailyRewards) {
    struct Case {
        int day;
        int credits;
    };
    const std::vector<int> list{500, 0, 1000};
    for (const Case& c : {Case{0, 500}, Case{1, 0}, Case{2, 1000}, Case{3, 0}, Case{4, 500}, Case{6, 1000}}) {
        EXPECT_EQ(sim::DailyRewardOnDay(list, c.day), c.credits) << "day " << c.day;
    }

    sim::ContentSummary content;
    for (int k = 0; k < 5; ++k) {
        content.levels.push_back({"Mars", k, 0, 100, 100, {}});
    }
    content.heroes.push_back({0, "Hero0", 0, 500, false, {{"Skill", true, 5}}});
    sim::CampaignOptions options = sim::ModelOptions(sim::CampaignModel::Once, list, 2);
    options.runs = 1;
    options.startSquad = {0};
    options.startCredits = 0;
    AlwaysWins backend;
    const auto rows = sim::RunCampaign(backend, content, options);
    ASSERT_EQ(rows.size(), 5u);
    std::vector<int> credits;
    credits.reserve(rows.size());
    for (const auto& row : rows) {
        credits.push_back(row.credits);
    }
    // Day 1 (levels 0, 1) pays 500, day 2 an item, day 3 (level 4) 1000;
    // every level pays 100 once.
    EXPECT_THAT(credits, ::testing::ElementsAre(500, 600, 700, 800, 1900));
    EXPECT_THAT(rows[4].notes, ::testing::Contains(::testing::HasSubstr("daily reward of day 3")));
    EXPECT_EQ(sim::ModelOptions(sim::CampaignModel::Replay, list, 2).replays, 1);
    EXPECT_TRUE(sim::ModelOptions(sim::CampaignModel::Replay, list, 2).dailyCredits.empty());
}

// Cells naming a catalog item pay no credits; a broken list is an error.
TEST(SimCampaignModel, ReadsTheDailyRewardListAsCredits) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ss_sim_daily_rewards";
    std::filesystem::create_directories(dir / "Items");
    std::ofstream(dir / "Items" / "Item_003.json") << R"({"assetType": "ItemData", "m_ID": 3})";
    const auto read = [&](const std::string& text, std::string& error) {
        std::ofstream(dir / "rewards.json") << text;
        return sim::ReadDailyRewardCredits(dir / "rewards.json", dir, error);
    };
    std::string error;
    EXPECT_THAT(read(R"({"items": [{"itemID": 1000, "amount": 500}, {"itemID": 3, "amount": 3}]})", error),
                ::testing::ElementsAre(500, 0));
    EXPECT_EQ(error, "");
    for (const char* broken : {"[]", R"({"items": [{"itemID": 1000}]})", "not json"}) {
        std::string problem;
        EXPECT_THAT(read(broken, problem), ::testing::IsEmpty()) << broken;
        EXPECT_NE(problem, "") << broken;
    }
    std::filesystem::remove_all(dir);
}

// One line and one interval band per location, each over its own levels,
// with the location named in the legend.
TEST(SimChart, DrawsALineAndABandPerLocation) {
    std::vector<sim::CampaignRow> rows;
    for (const auto& [location, level, wins] :
         std::vector<std::tuple<const char*, int, int>>{{"Mars", 0, 9}, {"Mars", 1, 6}, {"Forge", 0, 8}}) {
        sim::CampaignRow row;
        row.location = location;
        row.level = level;
        row.summary.runs = 10;
        row.summary.wins = wins;
        row.summary.winInterval = sim::WilsonInterval(wins, 10);
        rows.push_back(row);
    }
    const std::string svg = sim::CampaignWinRateSvg(rows);
    const auto count = [&svg](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(count("<polyline "), 2u);
    EXPECT_EQ(count("<polygon "), 2u);
    EXPECT_EQ(count("<circle "), 3u);
    EXPECT_THAT(svg, ::testing::HasSubstr(">Mars</text>"));
    EXPECT_THAT(svg, ::testing::HasSubstr(">Forge</text>"));
}

}  // namespace
