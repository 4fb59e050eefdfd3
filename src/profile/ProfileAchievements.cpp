// The achievement rules, the copy of the game service's achievement states
// and descriptions for the achievements screen, the achievement score and
// the leaderboard scores.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "battle/GameLinks.h"
#include "battle/ItemData.h"
#include "profile/GameSettings.h"
#include "profile/PlayerProfile.h"

namespace {
// Lower bounds, inclusive, that CheckAchievements tests and ShownAchievementPercent divides by, so
// a changed value moves both the unlock and the displayed progress. The divisors must stay above
// zero.
constexpr int RichCredits = 10000;
constexpr int ActuallyRichCredits = 100000;
constexpr int FighterRating = 1200;
constexpr int GladiatorRating = 1600;
constexpr int ChampionRating = 2000;
// Lowest hero ID that counts for the team building achievement; unlocked heroes with IDs 0 to 2 do
// not earn it.
constexpr int FirstRecruitedHero = 3;
constexpr int PointsPerAchievement = 10;

// Logs only faulted tasks, and what is a verb phrase that completes the sentence, such as "set the
// steps of".
void LogAnswer(const char* what, const std::string& id, const online::Task<online::AchievementState>& task) {
    if (task.IsFaulted()) {
        spdlog::info("the game service refused to {} {}: {}", what, id, task.Error());
    }
}

// The caller must have checked that m_equippedItems is set, because it is dereferenced here
// without a test. Item IDs for which the catalog returns null are skipped.
bool WearsEpicItem(const HeroData& hero) {
    for (int itemId : *hero.m_equippedItems) {
        const std::shared_ptr<ItemData> item = GameLinks::Catalog().GetItemByID(itemId);
        if (item && item->Rarity() == ItemData::ItemRarity::Epic) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Translates the name of a settings field into the ID stored in that field. A name that is not in
// the table comes back unchanged, so a string that is already an ID passes through.
std::string PlayerProfile::SettingsId(const std::string& constant) {
    // Held for the whole method, because the table below keeps raw pointers to strings inside this
    // settings object. The result is returned as a copy and does not depend on it.
    const std::shared_ptr<const GameSettings> settings = GameSettings::Current();
    const std::pair<const char*, const std::string*> ids[] = {
        {"achievement_am_i_rich", &settings->achievement_am_i_rich},
        {"achievement_actually_rich", &settings->achievement_actually_rich},
        {"achievement_fighter", &settings->achievement_fighter},
        {"achievement_gladiator", &settings->achievement_gladiator},
        {"achievement_champion", &settings->achievement_champion},
        {"achievement_team_building", &settings->achievement_team_building},
        {"achievement_epic_gear", &settings->achievement_epic_gear},
        {"achievement_grade_my_upgrade", &settings->achievement_grade_my_upgrade},
        {"achievement_powerful_army", &settings->achievement_powerful_army},
        {"achievement_defender_of_mars", &settings->achievement_defender_of_mars},
        {"leaderboard_arena_rating", &settings->leaderboard_arena_rating},
        {"leaderboard_team_power", &settings->leaderboard_team_power},
    };
    for (const auto& [name, id] : ids) {
        if (constant == name) {
            return *id;
        }
    }
    return constant;
}

// Tests the whole profile against the rules on each call and keeps no record of what it sent
// before. Repeats are filtered in IncrementAchievement and SetAchievementSteps, which skip
// achievements that the cached states show as completed.
void PlayerProfile::CheckAchievements() {
    if (!m_context.backend) {
        return;
    }
    online::GameServiceClient& games = m_context.backend->Games();
    // Guards the two leaderboard reports, which go straight to the service; the achievement
    // helpers make this check themselves.
    const bool signedIn = games.IsAuthenticated();
    const std::shared_ptr<const GameSettings> ids = GameSettings::Current();

    // The thresholds are nested because the higher one implies the lower. With 25000 credits only
    // the first unlock is requested, with 100000 both are.
    if (m_data.money >= RichCredits) {
        IncrementAchievement(ids->achievement_am_i_rich, 0);
        if (m_data.money >= ActuallyRichCredits) {
            IncrementAchievement(ids->achievement_actually_rich, 0);
        }
    }
    // Same nesting for the rating: 1700 requests the fighter and gladiator unlocks but not
    // champion.
    if (m_data.arenaRating >= FighterRating) {
        IncrementAchievement(ids->achievement_fighter, 0);
        if (m_data.arenaRating >= GladiatorRating) {
            IncrementAchievement(ids->achievement_gladiator, 0);
            if (m_data.arenaRating >= ChampionRating) {
                IncrementAchievement(ids->achievement_champion, 0);
            }
        }
    }
    if (signedIn) {
        games.ReportScoreAsync(ids->leaderboard_arena_rating, m_data.arenaRating)
            .ContinueWith(m_context.lifetime.Wrap([this](const online::Task<bool>& task) {
                ScoreUpdated(task.IsCompletedSuccessfully() && task.Result());
            }));
    }

    // A profile without a hero list is treated as one with no heroes, so the loops do nothing and
    // both steps and power stay 0. The vector is a copy, but its pointers still share the heroes
    // with the profile.
    const std::vector<std::shared_ptr<HeroData>> heroes =
        m_data.heroes.heroesData.value_or(std::vector<std::shared_ptr<HeroData>>{});
    for (const auto& hero : heroes) {
        if (hero && !hero->Locked && hero->ID >= FirstRecruitedHero) {
            IncrementAchievement(ids->achievement_team_building, 0);
            // One matching hero is enough for this unlock.
            break;
        }
    }

    int steps = 0;
    int power = 0;
    for (const auto& hero : heroes) {
        if (!hero) {
            continue;
        }
        // The null and empty tests must come before WearsEpicItem, which dereferences the
        // equipment list.
        if (!hero->Locked && hero->m_equippedItems && !hero->m_equippedItems->empty() && WearsEpicItem(*hero)) {
            IncrementAchievement(ids->achievement_epic_gear, 0);
        }
        // Upgrade levels count for locked heroes too, unlike power below. Heroes at levels 0, 2
        // and 3 give 5 steps.
        if (hero->UpgradeLevel >= 1) {
            IncrementAchievement(ids->achievement_grade_my_upgrade, 0);
            steps += hero->UpgradeLevel;
        }
        if (!hero->Locked) {
            power += hero->GetPower();
        }
    }
    if (signedIn) {
        games.ReportScoreAsync(ids->leaderboard_team_power, power)
            .ContinueWith(m_context.lifetime.Wrap([this](const online::Task<bool>& task) {
                ScoreUpdated(task.IsCompletedSuccessfully() && task.Result());
            }));
    }
    // Sends the total rather than a difference, so repeating the call with an unchanged profile
    // does not add steps.
    SetAchievementSteps(ids->achievement_powerful_army, steps);
    SetAchievementSteps(ids->achievement_defender_of_mars, LocationLevels(static_cast<int>(GalaxyLocation::Mars)) + 1);
}

// A value of 0 or less unlocks the achievement outright, while a positive value advances it by
// that many steps. Nothing is sent without a backend, when signed out, or when the cached state is
// already completed.
void PlayerProfile::IncrementAchievement(const std::string& id, int value) {
    if (!m_context.backend || !m_context.backend->Games().IsAuthenticated() || IsAchievementUnlocked(id)) {
        return;
    }
    online::GameServiceClient& games = m_context.backend->Games();
    // Both requests yield the same task type, so one continuation serves either. It copies id and
    // value because the answer can arrive after the caller's reference has gone.
    const auto answer = m_context.lifetime.Wrap([this, id, value](const online::Task<online::AchievementState>& task) {
        LogAnswer(value <= 0 ? "unlock" : "advance", id, task);
        achievementUpdated(task.IsCompletedSuccessfully());
    });
    if (value <= 0) {
        games.UnlockAchievementAsync(id).ContinueWith(answer);
    } else {
        games.IncrementAchievementAsync(id, value).ContinueWith(answer);
    }
}

void PlayerProfile::SetAchievementSteps(const std::string& id, int steps) {
    if (!m_context.backend || !m_context.backend->Games().IsAuthenticated() || IsAchievementUnlocked(id)) {
        return;
    }
    m_context.backend->Games().SetStepsAtLeastAsync(id, steps).ContinueWith(
        m_context.lifetime.Wrap([this, id](const online::Task<online::AchievementState>& task) {
            LogAnswer("set the steps of", id, task);
            achievementUpdated(task.IsCompletedSuccessfully());
        }));
}

// Reloading refreshes the cached states, which is what lets IsAchievementUnlocked stop later
// requests for an achievement that has just been completed.
void PlayerProfile::achievementUpdated(bool /*updated*/) {
    // The answer is not examined: a refused request reloads the states too.
    LoadAchievementStates();
}

void PlayerProfile::LoadAchievementStates() {
    if (!m_context.backend) {
        return;
    }
    m_context.backend->Games().LoadAchievementsAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<std::vector<online::AchievementState>>& task) {
            // On failure the previously stored states and the loaded flag stay as they were.
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("the achievement states could not be loaded: {}", task.Error());
                return;
            }
            InitAchievements(task.Result());
        }));
}

// Replaces the whole state list instead of editing it, so a reader holding the old pointer can
// finish with a consistent list. It then requests the descriptions, which lead to a new score.
void PlayerProfile::InitAchievements(std::vector<online::AchievementState> achievements) {
    m_achievementsState.store(std::make_shared<const std::vector<online::AchievementState>>(std::move(achievements)),
                              std::memory_order_release);
    // Set after the list is stored, with release order, so a thread that reads true with acquire
    // order also sees the list.
    m_achievementsLoaded.store(true, std::memory_order_release);
    if (!m_context.backend) {
        return;
    }
    m_context.backend->Games().LoadAchievementDescriptionsAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<std::vector<online::AchievementDescription>>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("the achievement descriptions could not be loaded: {}", task.Error());
                return;
            }
            // The score is saved, which only the main thread does.
            m_context.OnMainThread([this, descriptions = task.Result()] { InitAchievementsDesc(descriptions); });
        }));
}

// Runs after InitAchievements has stored the states, since the score needs both lists. The score
// is counted from zero each time, so reloads do not add up: 7 described and completed achievements
// give 70.
void PlayerProfile::InitAchievementsDesc(std::vector<online::AchievementDescription> achievementsDesc) {
    auto descriptions =
        std::make_shared<const std::vector<online::AchievementDescription>>(std::move(achievementsDesc));
    m_achievementsDesc.store(descriptions, std::memory_order_release);
    const std::shared_ptr<const std::vector<online::AchievementState>> states =
        m_achievementsState.load(std::memory_order_acquire);
    int score = 0;
    for (const online::AchievementDescription& description : *descriptions) {
        // Matches by ID because nothing ties the order of the two lists together. A state without
        // a description, or a description without a state, adds nothing.
        for (const online::AchievementState& state : *states) {
            if (state.id == description.id) {
                if (state.completed) {
                    score += PointsPerAchievement;
                }
                break;
            }
        }
    }
    m_data.achievementsScore = score;
    SaveProfile(SaveMode::AchievementScore);
}

std::optional<online::AchievementDescription> PlayerProfile::GetAchievementDescription(const std::string& id) const {
    // Held for the loop: the list may be replaced by a worker meanwhile, and a
    // range-for keeps no temporary of its range alive.
    const auto descriptions = m_achievementsDesc.load(std::memory_order_acquire);
    for (const online::AchievementDescription& description : *descriptions) {
        if (description.id == id) {
            return description;
        }
    }
    return std::nullopt;
}

// Answers from the cached list without asking the service. An ID missing from the list counts as
// locked, so a request for it is still sent.
bool PlayerProfile::IsAchievementUnlocked(const std::string& id) const {
    const auto states = m_achievementsState.load(std::memory_order_acquire);  // held for the loop
    for (const online::AchievementState& state : *states) {
        if (state.id == id) {
            return state.completed;
        }
    }
    return false;
}

// Gives the service's own percentage, or 0 for an unknown ID; ShownAchievementPercent is the one
// that derives progress from the profile.
double PlayerProfile::GetAchievementProgress(const std::string& id) const {
    const auto states = m_achievementsState.load(std::memory_order_acquire);  // held for the loop
    for (const online::AchievementState& state : *states) {
        if (state.id == id) {
            return state.percent;
        }
    }
    return 0.0;
}

// Completed states show 100, the five threshold achievements are computed from the profile, and
// the rest keep the service's percentage.
double PlayerProfile::ShownAchievementPercent(const online::AchievementState& state) const {
    if (state.completed) {
        return 100.0;
    }
    // Unlock-once achievements for a threshold: the service knows no steps,
    // the profile knows how far the player is.
    const struct {
        const char* constant;
        int have;
        int needed;
    } thresholds[] = {
        {"achievement_am_i_rich", m_data.money, RichCredits},
        {"achievement_actually_rich", m_data.money, ActuallyRichCredits},
        {"achievement_fighter", m_data.arenaRating, FighterRating},
        {"achievement_gladiator", m_data.arenaRating, GladiatorRating},
        {"achievement_champion", m_data.arenaRating, ChampionRating},
    };
    for (const auto& threshold : thresholds) {
        if (state.id == SettingsId(threshold.constant)) {
            // The cast avoids integer division, which would give 0 for anything below the
            // threshold. A negative amount counts as 0 and the next line caps the result: 2500
            // credits show 25 percent of 10000, and a rating of 2100 shows 100 percent of 2000.
            const double fraction = static_cast<double>(std::max(0, threshold.have)) / threshold.needed;
            return 100.0 * std::min(1.0, fraction);
        }
    }
    return state.percent;
}

// Returns a copy, so the caller can go through it while a reload replaces the shared list. The
// loaded pointer lives until that copy is complete.
std::vector<online::AchievementState> PlayerProfile::AchievementsState() const {
    return *m_achievementsState.load(std::memory_order_acquire);
}

std::vector<online::AchievementDescription> PlayerProfile::AchievementsDesc() const {
    return *m_achievementsDesc.load(std::memory_order_acquire);
}
