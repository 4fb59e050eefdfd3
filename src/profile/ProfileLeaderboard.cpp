// Our own leaderboard screen's data: the best ten and the player's place
// with the neighbours just above and below. Ranked from the stored accounts
// themselves, so every account that holds a rating (the arena's seeded rivals
// too) is listed under the name its player chose.

#include <spdlog/spdlog.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "profile/PlayerProfile.h"
#include "profile/records/LenientJson.h"

namespace {
constexpr std::size_t TopCount = 10;
constexpr std::size_t Neighbours = 1;

struct RankedAccount {
    std::string uid;
    std::string name;
    std::int64_t score = 0;
};

std::int64_t PowerOf(const std::vector<std::shared_ptr<HeroData>>& heroes) {
    std::int64_t power = 0;
    for (const auto& hero : heroes) {
        if (hero && !hero->Locked) {
            power += hero->GetPower();
        }
    }
    return power;
}

// A stored account's team power: the power of every hero it has unlocked.
std::int64_t TeamPower(const online::DataSnapshot& account) {
    const std::string text = account.Child("HeroesData").GetRawJsonValue();
    const nlohmann::json json = text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return 0;
    }
    return PowerOf(HeroesDataFromJson(json).heroesData.value_or(std::vector<std::shared_ptr<HeroData>>{}));
}
}  // namespace

LeaderboardTable PlayerProfile::RankAccounts(const online::DataSnapshot& users, bool teamPower,
                                             const std::string& leaderboardId) const {
    std::vector<RankedAccount> ranked;
    for (const online::DataSnapshot& account : users.Children()) {
        RankedAccount entry{account.Key(), account.Child("username").ValueText().value_or(""), 0};
        if (entry.name.empty()) {
            entry.name = DefaultUserName(entry.uid);
        }
        if (teamPower) {
            entry.score = TeamPower(account);
            if (entry.score <= 0) {
                continue;  // no hero unlocked: not ranked
            }
        } else {
            const std::optional<std::string> rating = account.Child("arenaRating").ValueText();
            const std::optional<std::int64_t> value = rating ? records::ParseInt64(*rating) : std::nullopt;
            if (!value) {
                continue;  // never rated: not ranked
            }
            entry.score = *value;
        }
        if (entry.uid != m_context.userId) {
            ranked.push_back(std::move(entry));
        }
    }
    // The player is ranked as this device knows the player now, under the chosen name.
    if (!m_context.userId.empty()) {
        const std::int64_t own =
            teamPower ? PowerOf(m_data.heroes.heroesData.value_or(std::vector<std::shared_ptr<HeroData>>{}))
                      : m_data.arenaRating;
        ranked.push_back(RankedAccount{m_context.userId, m_data.userName, own});
    }
    // Best first; equal scores by account id, so the order is the same for everyone.
    std::sort(ranked.begin(), ranked.end(), [](const RankedAccount& a, const RankedAccount& b) {
        return a.score != b.score ? a.score > b.score : a.uid < b.uid;
    });
    LeaderboardTable table;
    table.leaderboardId = leaderboardId;
    std::size_t own = ranked.size();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (ranked[i].uid == m_context.userId) {
            own = i;
        }
    }
    const auto row = [&](std::size_t i) {
        return LeaderboardRow{static_cast<std::int64_t>(i + 1), ranked[i].name, ranked[i].score, i == own};
    };
    for (std::size_t i = 0; i < ranked.size() && i < TopCount; ++i) {
        table.top.push_back(row(i));
    }
    if (own < ranked.size()) {
        const std::size_t first = own >= Neighbours ? own - Neighbours : 0;
        for (std::size_t i = first; i < ranked.size() && i <= own + Neighbours; ++i) {
            table.aroundPlayer.push_back(row(i));
        }
    }
    return table;
}

void PlayerProfile::LoadLeaderboard(const std::string& leaderboardConstant) {
    m_leaderboardLoaded.store(false, std::memory_order_release);
    if (!m_context.usersRef.IsValid()) {
        return;
    }
    const std::string id = SettingsId(leaderboardConstant);
    const bool teamPower = leaderboardConstant == "leaderboard_team_power";
    m_context.usersRef.GetValueAsync().ContinueWith(
        m_context.lifetime.Wrap([this, id, teamPower](const online::Task<online::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("the leaderboard {} could not be read: {}", id, task.Error());
                auto table = std::make_shared<LeaderboardTable>();
                table->leaderboardId = id;
                table->error = task.Error();
                m_leaderboard.store(table, std::memory_order_release);
                m_leaderboardLoaded.store(true, std::memory_order_release);
                return;
            }
            // The heroes' power needs the catalog, which lives on the main thread.
            m_context.OnMainThread([this, users = task.Result(), id, teamPower] {
                m_leaderboard.store(std::make_shared<LeaderboardTable>(RankAccounts(users, teamPower, id)),
                                    std::memory_order_release);
                m_leaderboardLoaded.store(true, std::memory_order_release);
            });
        }));
}

void PlayerProfile::OpenLeaderboard() {
    if (!m_context.backend || !m_context.backend->Games().IsAuthenticated()) {
        spdlog::info("the leaderboard needs the game service's sign-in");
        return;
    }
    LoadLeaderboard("leaderboard_arena_rating");
    if (m_context.flowLinks == nullptr) {
        spdlog::info("no game flow to show the leaderboard screen");
        return;
    }
    m_context.flowLinks->OpenLeaderboardScreen();
}

LeaderboardTable PlayerProfile::LeaderboardData() const {
    return *m_leaderboard.load(std::memory_order_acquire);
}
