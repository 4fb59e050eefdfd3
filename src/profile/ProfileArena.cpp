// Arena opponents and ratings: the opponent search around the own rating,
// the fight's start and result at the back end, and the player cards.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "profile/ProfileArena.h"
#include "profile/records/OpponentRecord.h"
#include "services/Ids.h"

namespace {

// The own account is dropped only after the answer has arrived, so an answer of five that includes
// it leaves at most four opponents.
constexpr std::size_t OpponentsPerSearch = 5;
// Held in 64 bits so that the sum of rating and gap can pass this limit without overflowing before
// it is cut back.
constexpr std::int64_t HighestRating = std::numeric_limits<std::int32_t>::max();

}  // namespace

void ProfileArena::TryGetArenaOpponents(int ratingGap) {
    // A search under way is joined, not restarted.
    if (m_arenaOpponentsLoading.load(std::memory_order_acquire)) {
        return;
    }
    GetArenaOpponents(ratingGap);
}

// Both outcome flags are lowered before the loading flag goes up, so a reader that sees this
// search loading does not take the last one's outcome for its own. The previous opponents stay
// readable until a new list replaces them.
void ProfileArena::GetArenaOpponents(int ratingGap) {
    m_arenaOpponentsLoaded.store(false, std::memory_order_release);
    m_arenaSearchExhausted.store(false, std::memory_order_release);
    m_arenaOpponentsLoading.store(true, std::memory_order_release);
    // The gap must be at least 1, because the search widens by doubling: a gap of 0 would stay 0
    // and the search would never end.
    SearchArenaOpponents(m_data.arenaRating, std::max<std::int64_t>(1, ratingGap));
}

// Asks for one window at a time; each continuation either ends the search or calls this again with
// twice the gap. With a rating of 1000 and a gap of 100 the windows are 900 to 1100, 800 to 1200,
// 600 to 1400, 200 to 1800, then 0 to 2600, after which only the upper end grows. The rating is
// passed along, so a rating change during the search does not move the centre.
void ProfileArena::SearchArenaOpponents(std::int64_t ownRating, std::int64_t gap) {
    if (!m_context.backend) {
        // Ending the search as exhausted lowers the loading flag, so a screen waiting for it does
        // not wait forever.
        FinishArenaSearch(false);
        return;
    }
    const std::int64_t low = std::max<std::int64_t>(0, ownRating - gap);
    const std::int64_t high = std::min(HighestRating, ownRating + gap);
    // Once the window holds every rating there is, a wider one finds nobody new.
    const bool lastWindow = low == 0 && high == HighestRating;
    m_context.backend->Arena()
        .FindOpponentsAsync(low, high, OpponentsPerSearch)
        .ContinueWith(
            m_context.lifetime.Wrap([this, ownRating, gap, lastWindow](const online::Task<online::DataSnapshot>& task) {
                std::vector<OpponentData> found;
                if (task.IsCompletedSuccessfully()) {
                    for (const online::DataSnapshot& account : task.Result().Children()) {
                        // The own rating lies at the centre of the window, so the player's own
                        // account can be among the answers and must not be offered as an opponent.
                        if (account.Key() == m_context.userId) {
                            continue;
                        }
                        // Accounts that yield no opponent are left out, so a window holding only
                        // such accounts counts as empty and is widened.
                        if (std::optional<OpponentData> opponent = OpponentFromAccount(account)) {
                            found.push_back(std::move(*opponent));
                        }
                    }
                } else {
                    // A cancelled read is retried like a failed one.
                    spdlog::info("the arena search with a gap of {} did not complete: {}", gap,
                                 task.IsCanceled() ? std::string("cancelled") : task.Error());
                }
                if (!found.empty()) {
                    // The list has to be in place before FinishArenaSearch raises the loaded flag,
                    // or a reader could see the flag and fetch the old list.
                    m_currOpponents.store(std::make_shared<const std::vector<OpponentData>>(std::move(found)),
                                          std::memory_order_release);
                    FinishArenaSearch(true);
                } else if (lastWindow) {
                    spdlog::info("the arena search found no opponent at any rating");
                    FinishArenaSearch(false);
                } else {
                    SearchArenaOpponents(ownRating, gap * 2);
                }
            }));
}

// The outcome flag is set before the loading flag drops, so whoever sees the loading end also
// finds either loaded or exhausted set.
void ProfileArena::FinishArenaSearch(bool found) {
    if (found) {
        m_arenaOpponentsLoaded.store(true, std::memory_order_release);
    } else {
        m_arenaSearchExhausted.store(true, std::memory_order_release);
    }
    m_arenaOpponentsLoading.store(false, std::memory_order_release);
}

std::vector<OpponentData> ProfileArena::CurrArenaOpponents() const {
    // Returns a copy, which a later search cannot change under the caller. The pointer starts with
    // an empty list, so reading before the first search gives no opponents.
    return *m_currOpponents.load(std::memory_order_acquire);
}

online::Task<std::uint64_t> ProfileArena::BeginArenaFight(const OpponentData& opponent) {
    if (!m_context.backend) {
        return online::Task<std::uint64_t>::FromError("There are no online services to fight in the arena",
                                                      online::ErrorCode::Storage);
    }
    // The id and the opponent are remembered before the back end answers, because
    // ChangeOpponentRating accepts a result only for this pair. Beginning another fight replaces
    // them.
    m_arenaFightId = services::RandomBase62(20);
    m_arenaFightOpponent = opponent.userID;
    online::Task<std::uint64_t> opened = m_context.backend->Arena().StartFightAsync(m_arenaFightId, opponent.userID);
    // This continuation captures only the opponent's id and not the object, so it needs no
    // lifetime guard. The caller gets the same task and can wait for the start itself.
    opened.ContinueWith([opponent = opponent.userID](const online::Task<std::uint64_t>& task) {
        if (!task.IsCompletedSuccessfully()) {
            spdlog::error("the arena fight against {} could not be started: {}", opponent, task.Error());
        }
    });
    return opened;
}

void ProfileArena::ChangeOpponentRating(const OpponentData& od, int ratingChange) {
    // The back end applies the result to both stored ratings at once (see
    // services/Arena.h); a negative change to the opponent is the player's win.
    if (!m_context.backend || m_arenaFightId.empty() || od.userID != m_arenaFightOpponent) {
        spdlog::error("no arena fight against {} was started: its result is not recorded", od.userID);
        return;
    }
    if (ratingChange == 0) {
        spdlog::info("an arena result without a rating change is not sent");
        return;
    }
    // Taking the id and the log out makes a result count once: a second call for the same fight
    // stops at the check above, and the log cannot end up with the next fight. SetArenaFightLog
    // must therefore come before this call, since an empty log uses up the fight as well.
    const std::string fightId = std::exchange(m_arenaFightId, std::string());
    const std::string log = std::exchange(m_arenaFightLog, std::string());
    if (log.empty()) {
        spdlog::error("the arena fight against {} has no input log: its result is not sent", od.userID);
        return;
    }
    m_context.backend->Arena()
        .FinishFightAsync(fightId, log)
        .ContinueWith(m_context.lifetime.Wrap([this](const online::Task<online::ArenaFightResult>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::error("the arena result could not be recorded: {}", task.Error());
                // Only this failure is one the player can do something about, so it alone leaves a
                // notice for TakeArenaNotice; the others are just logged.
                if (task.FaultCode() == online::ErrorCode::OutdatedClient) {
                    m_arenaNotice.store(std::make_shared<const std::string>(
                                            "Your arena fight could not be counted: the arena plays a newer version "
                                            "of the game. Please update the game."),
                                        std::memory_order_release);
                }
                return;
            }
            const online::ArenaFightResult result = task.Result();
            // The stored rating also holds what other players' fights against us changed.
            m_context.OnMainThread(
                [this, rating = result.playerRating] { m_data.arenaRating = static_cast<int>(rating); });
        }));
}

void ProfileArena::LoadArenaHistory() {
    // The flag stays down when the read fails or there is no back end, while the history read
    // earlier remains available.
    m_arenaHistoryLoaded.store(false, std::memory_order_release);
    if (!m_context.backend) {
        return;
    }
    m_context.backend->Arena().HistoryAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<std::vector<online::ArenaFightRecord>>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::info("the arena history could not be read: {}", task.Error());
                return;
            }
            m_arenaHistory.store(std::make_shared<const std::vector<online::ArenaFightRecord>>(task.Result()),
                                 std::memory_order_release);
            m_arenaHistoryLoaded.store(true, std::memory_order_release);
        }));
}

std::string ProfileArena::TakeArenaNotice() {
    // Reading and clearing are one atomic exchange, so a notice is handed out once and one stored
    // in between is not lost. An empty string means there is none.
    return *m_arenaNotice.exchange(std::make_shared<const std::string>(), std::memory_order_acq_rel);
}

void ProfileArena::GetPlayerInfo(const std::string& userId) {
    m_playerInfoLoaded.store(false, std::memory_order_release);
    if (userId.empty()) {
        return;
    }
    m_context.usersRef.Child(userId).GetValueAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::info("a player card could not be read: {}", task.Error());
                return;
            }
            LoadPlayerDataFromSnapshot(task.Result());
        }));
}

// An account without a card changes neither the stored card nor the flag. Otherwise the card is
// stored first, so a raised flag has a card behind it.
void ProfileArena::LoadPlayerDataFromSnapshot(const online::DataSnapshot& snapshot) {
    std::optional<OpponentData> card = OpponentFromAccount(snapshot);
    if (!card) {
        spdlog::info("the account {} has no player card", snapshot.Key());
        return;
    }
    m_currPlayerInfo.store(std::make_shared<const OpponentData>(std::move(*card)), std::memory_order_release);
    m_playerInfoLoaded.store(true, std::memory_order_release);
}

OpponentData ProfileArena::CurrPlayerInfo() const {
    return *m_currPlayerInfo.load(std::memory_order_acquire);
}
