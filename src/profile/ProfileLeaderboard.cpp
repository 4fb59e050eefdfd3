// Our own leaderboard screen's data: the best ten and the player's place
// with the neighbours just above and below, read from the game service.

#include <spdlog/spdlog.h>

#include "profile/PlayerProfile.h"

namespace {
constexpr std::size_t TopCount = 10;
constexpr std::size_t Neighbours = 1;

LeaderboardRow RowOf(const online::LeaderboardEntry& entry, const std::string& playerId) {
    return LeaderboardRow{entry.rank, entry.displayName, entry.score, !playerId.empty() && entry.playerId == playerId};
}
}  // namespace

void PlayerProfile::LoadLeaderboard(const std::string& leaderboardConstant) {
    m_leaderboardLoaded.store(false, std::memory_order_release);
    if (!m_backend) {
        return;
    }
    const std::string id = SettingsId(leaderboardConstant);
    std::shared_ptr<online::Backend> backend = m_backend;
    // The player's own place first (it names the player), then the top.
    backend->Games()
        .LoadPlayerCenteredScoresAsync(id, Neighbours)
        .ContinueWith(m_lifetime.Wrap([this, backend, id](const online::Task<online::PlayerRanking>& ranking) {
            auto table = std::make_shared<LeaderboardTable>();
            table->leaderboardId = id;
            std::string playerId;
            if (ranking.IsCompletedSuccessfully()) {
                const online::PlayerRanking& own = ranking.Result();
                playerId = own.player ? own.player->playerId : "";
                for (const online::LeaderboardEntry& entry : own.entries) {
                    table->aroundPlayer.push_back(RowOf(entry, playerId));
                }
            } else {
                spdlog::info("the player's place on {} could not be read: {}", id, ranking.Error());
            }
            backend->Games()
                .LoadTopScoresAsync(id, TopCount)
                .ContinueWith(m_lifetime.Wrap([this, table, playerId](
                                                  const online::Task<std::vector<online::LeaderboardEntry>>& top) {
                    if (top.IsCompletedSuccessfully()) {
                        for (const online::LeaderboardEntry& entry : top.Result()) {
                            table->top.push_back(RowOf(entry, playerId));
                        }
                    } else {
                        spdlog::error("the leaderboard {} could not be read: {}", table->leaderboardId, top.Error());
                        table->error = top.Error();
                    }
                    m_leaderboard.store(table, std::memory_order_release);
                    m_leaderboardLoaded.store(true, std::memory_order_release);
                }));
        }));
}

void PlayerProfile::OpenLeaderboard() {
    if (!m_backend || !m_backend->Games().IsAuthenticated()) {
        spdlog::info("the leaderboard needs the game service's sign-in");
        return;
    }
    LoadLeaderboard("leaderboard_arena_rating");
    if (m_flowLinks == nullptr) {
        spdlog::info("no game flow to show the leaderboard screen");
        return;
    }
    m_flowLinks->OpenLeaderboardScreen();
}

LeaderboardTable PlayerProfile::LeaderboardData() const {
    return *m_leaderboard.load(std::memory_order_acquire);
}
