/*
 * Walks the levels in order with a ModelPlayer whose heroes and credits carry over, simulates each
 * level with RunBatch, and prints the rows as text, Markdown or JSON. For each level the player
 * first collects any daily reward and tries the purchases, then the squad is copied into the row
 * and fought with, and only then do the wins pay out. The mean number of survivors feeds back into
 * the experience gained, so battle results shape later squads. Notes made by those wins wait in a
 * shared list and appear on the next level's row.
 */
#include "tools/sim/Campaign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "battle/HeroController.h"
#include "battle/RoomController.h"
#include "tools/sim/BatchPool.h"
#include "tools/sim/Report.h"

namespace sim {

namespace {

using nlohmann::json;

// The operators' seeded balance (seed/balance.json): campaign credit and
// experience modifiers 1, upgrade cost modifier 1, rarity coefficients.
constexpr float RarityCoefs[] = {1.0f, 1.2f, 1.5f, 2.0f};

// `exp` is what the hero holds towards its next level, not a lifetime total; `rarity` selects the
// coefficient for upgrade costs.
struct OwnedHero {
    SquadMember member;
    int exp = 0;
    int rarity = 0;
};

// The player's heroes and credits as the model plays on.
class ModelPlayer {
public:
    // A negative id is an empty slot: it keeps its place in the squad but owns no hero. The
    // content is held by reference and must outlive the player.
    ModelPlayer(const ContentSummary& content, const CampaignOptions& options)
        : m_content(content), m_credits(options.startCredits) {
        for (int id : options.startSquad) {
            m_squad.push_back(id);
            if (id >= 0) {
                Own(id, 1, 0);
            }
        }
    }

    int Credits() const { return m_credits; }
    void AddCredits(int credits) { m_credits += credits; }

    std::vector<SquadMember> Squad() const {
        std::vector<SquadMember> squad;
        for (int id : m_squad) {
            // Returns copies, so later wins do not alter a squad already stored in a row. Every
            // non-negative id in m_squad has an entry in m_owned, or at() would throw.
            squad.push_back(id >= 0 ? m_owned.at(id).member : SquadMember{});
        }
        return squad;
    }

    // Buys a planned hero when the credits allow. The newcomer takes the level
    // and upgrades of the hero it replaces: the replays that bring it there
    // are left out of the model.
    void TryPurchase(const Purchase& purchase, std::vector<std::string>& notes) {
        const HeroInfo* hero = m_content.Hero(purchase.id);
        // The whole plan is offered again at every level, so a hero already owned is skipped and
        // one too dear now is simply tried again later. The slot is checked before it is used as
        // an index.
        if (hero == nullptr || hero->crafted || m_owned.count(purchase.id) > 0 || purchase.slot < 0 ||
            purchase.slot >= static_cast<int>(m_squad.size()) || m_credits < hero->cost) {
            return;
        }
        m_credits -= hero->cost;
        const int replaced = m_squad[static_cast<std::size_t>(purchase.slot)];
        const SquadMember old = replaced >= 0 ? m_owned.at(replaced).member : SquadMember{};
        // The newcomer starts at upgrade level 0 and is raised step by step, so that its own
        // skills receive the upgrades. Replacing a level 17 hero with one upgrade gives level 17
        // first, then one raise that lifts the cap from 10 to 20. Experience starts at 0.
        Own(purchase.id, old.level, 0);
        for (int u = 0; u < old.upgradeLevel; ++u) {
            RaiseUpgrade(m_owned.at(purchase.id));
        }
        // The replaced hero stays owned but is out of the squad, so it gains no more experience
        // and cannot be bought again.
        m_squad[static_cast<std::size_t>(purchase.slot)] = purchase.id;
        notes.push_back("bought " + hero->title + " for " + std::to_string(hero->cost));
    }

    // One win: credits and experience for every squad hero.
    void Win(const LevelInfo& level, int alive, std::vector<std::string>& notes) {
        // The mean of the range, rounded down for positive amounts: 100 and 151 pay 125. It is
        // credited before the experience, so upgrades triggered by this win can already spend it.
        m_credits += (level.minMoney + level.maxMoney) / 2;
        const int x = level.expReward;
        // Each survivor adds a fifth of the base reward, rounded up: 42 experience with 2 alive
        // gives 16.8, so 17, and a gain of 59.
        const int inner = static_cast<int>(std::ceil(static_cast<float>(x) * 0.2f * static_cast<float>(alive)));
        const int gain = static_cast<int>(std::ceil(1.0f * static_cast<float>(x + inner)));
        // Every hero gets the full gain, not a share of it. When credits are short, earlier slots
        // have first call on them for upgrades.
        for (int id : m_squad) {
            if (id >= 0) {
                GainExperience(m_owned.at(id), gain, notes);
            }
        }
    }

private:
    void Own(int id, int level, int upgradeLevel) {
        const HeroInfo* hero = m_content.Hero(id);
        OwnedHero owned;
        owned.member.id = id;
        owned.member.level = level;
        owned.member.upgradeLevel = upgradeLevel;
        // Every skill starts at level 1. A hero the content does not know gets no skills and
        // rarity 0.
        owned.member.skillLevels.assign(hero ? hero->skills.size() : 0, 1);
        owned.rarity = hero ? hero->rarity : 0;
        m_owned[id] = owned;
    }

    // The level cap rises by ten with each upgrade: 10 without any, 30 after two.
    int Cap(const OwnedHero& hero) const { return 10 * (hero.member.upgradeLevel + 1); }

    // The game raises one upgradable skill below its maximum at random; the
    // model raises the lowest such skill, the first of equals.
    void RaiseUpgrade(OwnedHero& hero) {
        const HeroInfo* info = m_content.Hero(hero.member.id);
        int best = -1;
        for (std::size_t k = 0; info && k < info->skills.size() && k < hero.member.skillLevels.size(); ++k) {
            const int level = hero.member.skillLevels[k];
            if (info->skills[k].upgradable && level < info->skills[k].maxLevel &&
                (best < 0 || level < hero.member.skillLevels[static_cast<std::size_t>(best)])) {
                best = static_cast<int>(k);
            }
        }
        if (best >= 0) {
            ++hero.member.skillLevels[static_cast<std::size_t>(best)];
        }
        // Counts even when no skill could be raised, because the level cap depends on it.
        ++hero.member.upgradeLevel;
    }

    // The game's experience setter and check (the experience a level needs
    // is that of the level held on entry, for every level gained in one
    // win), then an upgrade bought when the hero stands at its cap and the
    // credits allow it.
    void GainExperience(OwnedHero& hero, int gain, std::vector<std::string>& notes) {
        hero.exp += gain;
        SquadMember& m = hero.member;
        if (m.level < Cap(hero)) {
            const int need = HeroController::GetNeededExpForLevel(m.level);
            // `need` stays fixed while levels are gained, and the test for a positive value keeps
            // a zero from looping forever. If level 9 needed 100 and the hero held 250, it would
            // reach 11 with 50 left, and the cap of 10 would then pull the level back without
            // returning experience.
            while (need > 0 && hero.exp >= need) {
                hero.exp -= need;
                ++m.level;
            }
            m.level = std::min(Cap(hero), m.level);
        } else {
            // A hero waiting at its cap holds exactly one level's worth of experience, however
            // many wins it takes. Once it is upgraded, the next win therefore lifts it at least
            // one level, provided that need is positive.
            m.level = Cap(hero);
            hero.exp = HeroController::GetNeededExpForLevel(Cap(hero));
        }
        // Runs after the levelling, so a hero can reach its cap and be upgraded in the same win,
        // at most once per win.
        if (m.level < Cap(hero) || m.upgradeLevel >= MaxUpgradeLevel) {
            return;
        }
        const int cost = UpgradeCost(hero.rarity, m.upgradeLevel);
        // Nothing is remembered here: the hero stays at its cap, so its next win tries again.
        if (m_credits < cost) {
            return;
        }
        m_credits -= cost;
        RaiseUpgrade(hero);
        const HeroInfo* info = m_content.Hero(m.id);
        // Written after the raise, so the note names the new cap.
        notes.push_back("upgraded " + (info ? info->title : std::to_string(m.id)) + " to level cap " +
                        std::to_string(Cap(hero)) + " for " + std::to_string(cost));
    }

    const ContentSummary& m_content;
    int m_credits;
    std::vector<int> m_squad;
    std::map<int, OwnedHero> m_owned;
};

// The arguments go to a C variadic function, so strings must be passed as c_str() and every type
// must match its specifier. The result holds at most 511 characters; anything longer is cut.
std::string Format(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string EnemyList(const CampaignRow& row) {
    std::string text;
    for (std::size_t i = 0; i < row.enemies.size(); ++i) {
        text += (i ? ", " : "") + row.enemies[i].title + " " + std::to_string(row.enemies[i].baseLevel);
        // The arrow appears only when scaling changed the level, giving text such as "A 5->8, B
        // 9".
        if (i < row.scaledLevels.size() && row.scaledLevels[i] != row.enemies[i].baseLevel) {
            text += "->" + std::to_string(row.scaledLevels[i]);
        }
    }
    return text;
}

}  // namespace

CampaignOptions ModelOptions(CampaignModel model, const std::vector<int>& dailyCredits, int levelsPerDay) {
    CampaignOptions options;
    options.purchases = DefaultPurchasePlan();
    // The other model keeps the defaults, one replay and no daily rewards, and ignores the two
    // arguments about days.
    if (model == CampaignModel::Once) {
        options.replays = 0;
        options.dailyCredits = dailyCredits;
        options.levelsPerDay = levelsPerDay;
    }
    return options;
}

std::vector<Purchase> DefaultPurchasePlan() {
    return {{"Laguna", 6, 2}, {"Laguna", 4, 1}, {"Pegasus", 7, 0}, {"Proxima", 10, 1}};
}

int UpgradeCost(int rarity, int upgradeLevel) {
    // The clamp keeps the index inside the four coefficients, so a rarity of 7 is priced as 3.
    return HeroController::UpgradeCostFor(RarityCoefs[std::clamp(rarity, 0, 3)], upgradeLevel);
}

std::vector<int> ScaledEnemyLevels(const std::vector<int>& baseLevels, const std::vector<SquadMember>& squad) {
    int squadSum = 0;
    for (const SquadMember& member : squad) {
        // An empty slot adds no levels but still counts in the size passed on: levels 12 and 9
        // plus an empty slot give a sum of 21 over 3.
        squadSum += member.id >= 0 ? member.level : 0;
    }
    std::vector<int> scaled = RoomController::ScaleEnemyLevels(baseLevels, squadSum, static_cast<int>(squad.size()));
    for (int& level : scaled) {
        // The cap is applied after scaling and to every enemy, whether or not its level was
        // raised.
        level = std::min(level, HeroController::EnemyLevelCap);
    }
    return scaled;
}

// A location not in the list ranks after all known ones, so a purchase tied to it is not tried at
// any known location.
static int LocationOrder(const std::string& location) {
    const auto& locations = CampaignLocations();
    return static_cast<int>(std::find(locations.begin(), locations.end(), location) - locations.begin());
}

std::vector<CampaignRow> RunCampaign(BattleBackend& backend, const ContentSummary& content,
                                     const CampaignOptions& options, const ProgressFn& progress) {
    return RunCampaign(std::vector<BattleBackend*>{&backend}, content, options, progress);
}

std::vector<CampaignRow> RunCampaign(const std::vector<BattleBackend*>& backends, const ContentSummary& content,
                                     const CampaignOptions& options, const ProgressFn& progress) {
    BatchPool pool(backends);  // one set of threads for every level
    return RunCampaign(pool, content, options, progress);
}

std::vector<CampaignRow> RunCampaign(BatchPool& pool, const ContentSummary& content, const CampaignOptions& options,
                                     const ProgressFn& progress) {
    ModelPlayer player(content, options);
    std::vector<CampaignRow> rows;
    std::vector<std::string> notes;
    int total = static_cast<int>(content.levels.size());
    if (options.levelLimit >= 0) {
        // A limit of 0 plays nothing and returns no rows; one above the number of levels has no
        // effect.
        total = std::min(total, options.levelLimit);
    }
    for (int k = 0; k < total; ++k) {
        const LevelInfo& level = content.levels[static_cast<std::size_t>(k)];
        // The positive test must come before the modulo, which would otherwise divide by zero.
        // With 4 levels per day, levels 0, 4 and 8 open days 0, 1 and 2, which the notes number
        // from 1.
        if (!options.dailyCredits.empty() && options.levelsPerDay > 0 && k % options.levelsPerDay == 0) {
            const int day = k / options.levelsPerDay;
            const int reward = DailyRewardOnDay(options.dailyCredits, day);
            if (reward > 0) {
                player.AddCredits(reward);
                notes.push_back("daily reward of day " + std::to_string(day + 1) + ": " + std::to_string(reward) +
                                " credits");
            }
        }
        for (const Purchase& purchase : options.purchases) {
            if (LocationOrder(purchase.location) <= LocationOrder(level.location)) {
                player.TryPurchase(purchase, notes);
            }
        }

        CampaignRow row;
        row.location = level.location;
        row.level = level.index;
        row.enemies = level.enemies;
        // Taken after the purchases and before the wins, so squad and credits are those the level
        // is entered with.
        row.squad = player.Squad();
        row.credits = player.Credits();
        row.notes = std::move(notes);
        // A moved-from vector has no guaranteed content, so it is emptied before this level's wins
        // add notes for the next row.
        notes.clear();
        std::vector<int> base;
        for (const EnemyInfo& enemy : level.enemies) {
            base.push_back(enemy.baseLevel);
        }
        // These levels go into the row for the tables; the battle setup below is given only the
        // location, level, squad and frame step.
        row.scaledLevels = ScaledEnemyLevels(base, row.squad);

        MatchSetup setup;
        setup.location = level.location;
        setup.level = level.index;
        setup.squad = row.squad;
        setup.frameStep = options.frameStep;
        // Each level gets a batch seed of its own, from which RunBatch derives the seeds of its
        // battles. It depends only on the campaign seed and k, so limiting the number of levels
        // does not change the earlier ones.
        row.summary = RunBatch(pool, setup, options.runs, RunSeed(options.seed, k));

        // The model player wins the level (after however many losses) and
        // replays it; a win pays for the squad as it stood in the battles.
        const int alive = std::max(1, static_cast<int>(std::lround(row.summary.aliveOnWin)));
        // `alive` is at least 1, so a level never won in the batch still pays as a win with one
        // survivor; a mean of 2.5 rounds to 3. It stays the same for the replays, even if a hero
        // is upgraded between them.
        for (int w = 0; w < 1 + options.replays; ++w) {
            player.Win(level, alive, notes);
        }
        rows.push_back(std::move(row));
        if (progress) {
            progress(k + 1, total);
        }
    }
    return rows;
}

std::string CampaignTableText(const std::vector<CampaignRow>& rows) {
    std::string out = Format("%-9s %3s  %-10s %-10s %7s  %-15s %4s %6s %5s %5s  %s\n", "location", "lvl", "squad",
                             "levels", "credits", "win (95%)", "unf", "turns", "p90", "alive", "enemies");
    for (const CampaignRow& row : rows) {
        const BatchSummary& s = row.summary;
        // Notes come above the row, since they happened before its battles.
        for (const std::string& note : row.notes) {
            out += "          * " + note + "\n";
        }
        // The strings behind the c_str() calls live until the end of this statement, by which time
        // Format has copied them.
        out += Format("%-9s %3d  %-10s %-10s %7d  %.2f %.2f-%.2f %4d %6.1f %5.0f %5.2f  %s\n", row.location.c_str(),
                      row.level, SquadIds(row.squad).c_str(), SquadLevels(row.squad).c_str(), row.credits, s.WinRate(),
                      s.winInterval.low, s.winInterval.high, s.unfinished, s.turnsWon.median, s.turnsWon.p90,
                      s.aliveOnWin, EnemyList(row).c_str());
        if (!s.error.empty()) {
            out += "          ! " + s.error + "\n";
        }
    }
    out +=
        "\nlocation, lvl  the campaign level (index within its location)\n"
        "squad          hero ids per squad slot, as the model player fields them on arrival\n"
        "levels         their hero levels\n"
        "credits        the model player's credits on arrival\n"
        "win (95%)      first-attempt win rate, and its 95 % Wilson score interval\n"
        "unf            battles unfinished within the time limit\n"
        "turns          median squad turns of the won battles\n"
        "p90            90th percentile (nearest rank) of the same\n"
        "alive          mean squad heroes standing at a win\n"
        "enemies        each enemy with its base level, and -> its level scaled against this squad when higher\n"
        "! lines        a level whose battles could not be set up, and why\n"
        "* lines        upgrades and purchases made before the level\n";
    return out;
}

std::string CampaignTableMarkdown(const std::vector<CampaignRow>& rows) {
    std::string out =
        "| location | level | squad | levels | credits | win rate | 95 % interval | turns (median, p90) | alive at a "
        "win | enemies (base level -> scaled) |\n|---|---|---|---|---|---|---|---|---|---|\n";
    // Only the table rows are written here, without the notes or setup errors. A new column needs
    // the heading, the separator line and this format changed together.
    for (const CampaignRow& row : rows) {
        const BatchSummary& s = row.summary;
        out += Format("| %s | %d | %s | %s | %d | %.2f | %.2f - %.2f | %.0f, %.0f | %.2f | %s |\n",
                      row.location.c_str(), row.level, SquadIds(row.squad).c_str(), SquadLevels(row.squad).c_str(),
                      row.credits, s.WinRate(), s.winInterval.low, s.winInterval.high, s.turnsWon.median,
                      s.turnsWon.p90, s.aliveOnWin, EnemyList(row).c_str());
    }
    return out;
}

json CampaignTableJson(const std::vector<CampaignRow>& rows) {
    json list = json::array();
    for (const CampaignRow& row : rows) {
        json enemies = json::array();
        for (std::size_t i = 0; i < row.enemies.size(); ++i) {
            enemies.push_back({{"id", row.enemies[i].id},
                               {"title", row.enemies[i].title},
                               {"baseLevel", row.enemies[i].baseLevel},
                               {"level", i < row.scaledLevels.size() ? row.scaledLevels[i] : 0}});
        }
        // JsonReport takes a setup, so one is rebuilt from the row with just the fields the row
        // stores.
        MatchSetup setup;
        setup.location = row.location;
        setup.level = row.level;
        setup.squad = row.squad;
        json entry = JsonReport(setup, row.summary, 0);
        // A row does not keep its batch seed, so JsonReport is given 0 and the key is removed
        // again.
        entry.erase("seed");
        entry["credits"] = row.credits;
        entry["notes"] = row.notes;
        entry["enemies"] = enemies;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace sim
