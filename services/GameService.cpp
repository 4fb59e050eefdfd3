/*
 * Keeps game players, their sessions, achievements and leaderboard scores in SQL tables, reached
 * over one connection that a mutex guards. A device key is exchanged for a player and a session
 * token, and later calls on a player's behalf turn that token back into the player id through
 * PlayerOf. Unlocking, incrementing and setting steps all end in Advance, while both leaderboard
 * listings get their rows and ranks from Ranked. The public methods that touch the database lock
 * the mutex themselves; PlayerOf and Ranked rely on their caller holding it. An achievement or
 * leaderboard must be defined before progress or a score for it is accepted.
 */
#include "services/GameService.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "services/Ids.h"

namespace services {

namespace {

// Written into each session created here and required again by PlayerOf, so a session row of
// another kind does not pass as a player's. Changing the number would make the sessions already
// stored unusable.
constexpr int SessionKindGamePlayer = 1;

// game_players.device_id holds the hash of the device's key behind this
// prefix; a value without it is the plain id of a device that has not
// signed in since devices got keys, waiting to be claimed by its key.
constexpr std::string_view StoredKeyPrefix = "key:";

// Builds the text that game_players.device_id is matched against: the prefix, then the hash of the
// key as two lowercase hex digits per byte. Sign-in finds a player by exact equality with this
// text, so a change of hash, digits or prefix would cut existing players off from their devices.
std::string StoredDeviceKey(std::string_view deviceKey) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string stored(StoredKeyPrefix);
    for (const char byte : HashSecret(deviceKey)) {
        // A plain char may be signed, and a byte such as 0xAF would then shift to a negative
        // index. As unsigned it gives 10 and 15, hence "af".
        const auto bits = static_cast<unsigned char>(byte);
        stored += Digits[bits >> 4];
        stored += Digits[bits & 0xfu];
    }
    return stored;
}

// Derives the percentage from the steps. `completed` follows the unlocked flag it is given and is
// not worked out from the steps.
AchievementState MakeState(const std::string& id, int totalSteps, int currentSteps, bool unlocked) {
    AchievementState state;
    state.id = id;
    state.totalSteps = totalSteps;
    state.currentSteps = currentSteps;
    state.completed = unlocked;
    if (totalSteps > 0) {
        // The cap matters when a definition was changed to fewer steps than a player already has:
        // 12 of 10 gives 100, not 120. Starting with 100.0 keeps the division in floating point,
        // so 3 of 8 gives 37.5.
        state.percent = 100.0 * std::min(currentSteps, totalSteps) / totalSteps;
    } else {
        // Without steps there is no partial progress, and dividing by the total is not possible.
        state.percent = unlocked ? 100.0 : 0.0;
    }
    return state;
}

}  // namespace

// Both pointers are used later without a check, so neither may be null. The lifetime is in
// milliseconds, as it is added to the clock's NowMs.
GameService::GameService(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock,
                         std::int64_t authCodeLifetimeMs)
    : m_connection(std::move(connection)), m_clock(std::move(clock)), m_authCodeLifetimeMs(authCodeLifetimeMs) {}

// Looks the session up by the token's hash, since the table does not hold the token itself. Takes
// no lock: the caller must already hold the connection's mutex.
Result<std::string> GameService::PlayerOf(SqlConnection& db, std::string_view token) {
    auto find = db.Prepare("SELECT subject FROM sessions WHERE token_hash = ?1 AND kind = ?2");
    find->BindBlob(1, HashSecret(token)).Bind(2, SessionKindGamePlayer);
    if (!find->Step()) {
        return Status::Error(ErrorCode::Unauthenticated, "The game service is not signed in.");
    }
    return find->ColumnText(0);
}

// Tries three ways to a player, in this order: the row stored under the key, the row still stored
// under the legacy id, a new row. Whichever succeeds, a new session is added in the same
// transaction, so a failure on the way leaves neither a half-made player nor a claimed id without
// a session.
Result<GamePlayer> GameService::SignInLocalPlayer(std::string_view deviceKey, std::string_view legacyDeviceId) {
    if (deviceKey.size() < MinDeviceKeyLength || deviceKey.size() > MaxDeviceKeyLength) {
        return Status::Error(ErrorCode::InvalidArgument, "This device has no usable key.");
    }
    // An empty legacy id is accepted and means there is nothing to claim.
    if (legacyDeviceId.size() > 256) {
        return Status::Error(ErrorCode::InvalidArgument, "This device has no usable id.");
    }
    // Hashed before the mutex is taken, so other users of the connection do not wait for it.
    const std::string keyColumn = StoredDeviceKey(deviceKey);
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    SqlTransaction transaction(db);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    GamePlayer player;
    {
        auto find = db.Prepare("SELECT player_id, display_name FROM game_players WHERE device_id = ?1");
        find->Bind(1, std::string_view(keyColumn));
        if (find->Step()) {
            player.playerId = find->ColumnText(0);
            player.displayName = find->ColumnText(1);
        }
    }
    // An id that begins with the prefix is not looked up, because it could equal the stored form
    // of a key and match a row that already belongs to one.
    if (player.playerId.empty() && !legacyDeviceId.empty() && !legacyDeviceId.starts_with(StoredKeyPrefix)) {
        auto claim =
            db.Prepare("UPDATE game_players SET device_id = ?1 WHERE device_id = ?2 RETURNING player_id, display_name");
        // Replacing the plain id by the key's hash makes the claim happen once: the next sign-in
        // with this key is found by the first lookup, and the old id no longer matches this row.
        claim->Bind(1, std::string_view(keyColumn)).Bind(2, legacyDeviceId);
        if (claim->Step()) {
            player.playerId = claim->ColumnText(0);
            player.displayName = claim->ColumnText(1);
            // Runs the RETURNING statement to its end before other statements follow; only its
            // first row is used.
            while (claim->Step()) {
            }
            spdlog::info("Game-service player {} now signs in with its device key", player.playerId);
        }
    }
    if (player.playerId.empty()) {
        // The display name takes the first six characters of the id, so an id beginning with
        // a1B2c3 is shown as "Player a1B2c3".
        player.playerId = RandomBase62(20);
        player.displayName = "Player " + player.playerId.substr(0, 6);
        auto insert = db.Prepare(
            "INSERT INTO game_players(player_id, device_id, display_name, created_ms) VALUES(?1, ?2, ?3, ?4)");
        insert->Bind(1, std::string_view(player.playerId)).Bind(2, std::string_view(keyColumn));
        insert->Bind(3, std::string_view(player.displayName)).Bind(4, m_clock->NowMs());
        if (Status status = insert->Run(); !status) {
            return status;
        }
        spdlog::info("Game-service player {} created", player.playerId);
    }
    // The plain token leaves only through the returned player; the table receives its hash, so it
    // cannot be read back later. Sessions from earlier sign-ins are not touched.
    player.token = NewSecret();
    auto session = db.Prepare("INSERT INTO sessions(token_hash, subject, kind, created_ms) VALUES(?1, ?2, ?3, ?4)");
    session->BindBlob(1, HashSecret(player.token)).Bind(2, std::string_view(player.playerId));
    session->Bind(3, SessionKindGamePlayer).Bind(4, m_clock->NowMs());
    if (Status status = session->Run(); !status) {
        return status;
    }
    // The player is returned only after the commit, so a caller never holds a token whose session
    // was not stored.
    if (Status status = transaction.Commit(); !status) {
        return status;
    }
    return player;
}

// Issues a code for the signed-in player and stores its hash with an expiry time. The plain code
// exists only in the return value.
Result<std::string> GameService::GetServerAuthCode(std::string_view playerToken) {
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    Result<std::string> player = PlayerOf(db, playerToken);
    if (!player) {
        return player;
    }
    std::string code = NewSecret();
    auto insert = db.Prepare("INSERT INTO auth_codes(code_hash, player_id, expires_ms) VALUES(?1, ?2, ?3)");
    insert->BindBlob(1, HashSecret(code)).Bind(2, std::string_view(player.Value()));
    // With a lifetime of 60000 a code made at 1000000 gets 1060000. The sweep below compares with
    // a strict "less than", so it removes that code from 1060001 on.
    insert->Bind(3, m_clock->NowMs() + m_authCodeLifetimeMs);
    if (Status status = insert->Run(); !status) {
        return status;
    }
    auto expire = db.Prepare("DELETE FROM auth_codes WHERE expires_ms < ?1");
    expire->Bind(1, m_clock->NowMs());
    // Expired codes are only swept here; a failed sweep leaves them for the next one.
    if (Status swept = expire->Run(); !swept) {
        spdlog::error("Sweeping expired authorization codes failed: {}", swept.Message());
    }
    return code;
}

// Inserts the definition or overwrites the one with the same id, so it can be repeated at each
// start. Players' stored progress is left as it is, even when the number of steps changes.
Status GameService::DefineAchievement(const AchievementDefinition& definition, int sortOrder) {
    std::lock_guard lock(m_connection->mutex);
    auto insert = m_connection->db->Prepare(
        "INSERT INTO achievement_defs(id, title, description, total_steps, sort) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(id) DO UPDATE SET title = excluded.title, description = excluded.description, "
        "total_steps = excluded.total_steps, sort = excluded.sort");
    insert->Bind(1, std::string_view(definition.id)).Bind(2, std::string_view(definition.title));
    insert->Bind(3, std::string_view(definition.description)).Bind(4, definition.totalSteps).Bind(5, sortOrder);
    return insert->Run();
}

// Redefining an existing id changes its title and position only; the scores are kept in another
// table.
Status GameService::DefineLeaderboard(const LeaderboardDefinition& definition, int sortOrder) {
    std::lock_guard lock(m_connection->mutex);
    auto insert = m_connection->db->Prepare(
        "INSERT INTO leaderboard_defs(id, title, sort) VALUES(?1, ?2, ?3) ON CONFLICT(id) DO "
        "UPDATE SET title = excluded.title, sort = excluded.sort");
    insert->Bind(1, std::string_view(definition.id)).Bind(2, std::string_view(definition.title)).Bind(3, sortOrder);
    return insert->Run();
}

// Needs no player token. Definitions with an equal sort value are ordered by id, which keeps the
// list stable between calls.
std::vector<AchievementDefinition> GameService::AchievementDefinitions() {
    std::lock_guard lock(m_connection->mutex);
    std::vector<AchievementDefinition> definitions;
    auto select =
        m_connection->db->Prepare("SELECT id, title, description, total_steps FROM achievement_defs ORDER BY sort, id");
    while (select->Step()) {
        definitions.push_back({select->ColumnText(0), select->ColumnText(1), select->ColumnText(2),
                               static_cast<int>(select->ColumnInt(3))});
    }
    return definitions;
}

Result<std::vector<AchievementState>> GameService::AchievementStates(std::string_view playerToken) {
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    Result<std::string> player = PlayerOf(db, playerToken);
    if (!player) {
        return player.GetStatus();
    }
    std::vector<AchievementState> states;
    // The player is matched in the join condition, not in a WHERE clause, so an achievement the
    // player has not begun still yields a row, with zero steps and locked. A WHERE on the state's
    // player would drop those rows.
    auto select = db.Prepare(
        "SELECT d.id, d.total_steps, COALESCE(s.current_steps, 0), COALESCE(s.unlocked, 0) FROM achievement_defs d "
        "LEFT JOIN achievement_states s ON s.achievement_id = d.id AND s.player_id = ?1 ORDER BY d.sort, d.id");
    select->Bind(1, std::string_view(player.Value()));
    while (select->Step()) {
        states.push_back(MakeState(select->ColumnText(0), static_cast<int>(select->ColumnInt(1)),
                                   static_cast<int>(select->ColumnInt(2)), select->ColumnInt(3) != 0));
    }
    return states;
}

Result<AchievementState> GameService::Unlock(std::string_view playerToken, std::string_view achievementId) {
    // The negative step count is what tells Advance to unlock; the last argument has no effect
    // then.
    return Advance(playerToken, achievementId, -1, true);
}

Result<AchievementState> GameService::Increment(std::string_view playerToken, std::string_view achievementId,
                                                int steps) {
    // Zero and negative counts must stop here, because Advance would take a negative one as a
    // request to unlock.
    if (steps <= 0) {
        return Status::Error(ErrorCode::InvalidArgument, "An increment must be at least one step");
    }
    return Advance(playerToken, achievementId, steps, false);
}

Result<AchievementState> GameService::SetSteps(std::string_view playerToken, std::string_view achievementId,
                                               int steps) {
    // Zero is allowed and leaves recorded progress as it is, since Advance only ever raises the
    // steps.
    if (steps < 0) {
        return Status::Error(ErrorCode::InvalidArgument, "Steps cannot be negative");
    }
    return Advance(playerToken, achievementId, steps, true);
}

// steps < 0 unlocks; otherwise adds (absolute false) or raises to (absolute true) the steps.
Result<AchievementState> GameService::Advance(std::string_view playerToken, std::string_view achievementId, int steps,
                                              bool absolute) {
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    Result<std::string> player = PlayerOf(db, playerToken);
    if (!player) {
        return player.GetStatus();
    }
    // Covers reading the old progress and writing the new, so that the sum is stored against the
    // value it was computed from.
    SqlTransaction transaction(db);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    int totalSteps = 0;
    {
        auto def = db.Prepare("SELECT total_steps FROM achievement_defs WHERE id = ?1");
        def->Bind(1, achievementId);
        if (!def->Step()) {
            return Status::Error(ErrorCode::NotFound, "Unknown achievement " + std::string(achievementId));
        }
        totalSteps = static_cast<int>(def->ColumnInt(0));
    }
    // An achievement defined with zero steps can only be unlocked. Letting a count through would
    // complete it at once, as any count reaches a total of zero.
    if (steps >= 0 && totalSteps == 0) {
        return Status::Error(ErrorCode::InvalidArgument,
                             "Achievement " + std::string(achievementId) + " is unlocked, not counted in steps");
    }
    // These values stand for a player who has no row yet for this achievement.
    int current = 0;
    bool unlocked = false;
    {
        auto state = db.Prepare(
            "SELECT current_steps, unlocked FROM achievement_states WHERE player_id = ?1 AND achievement_id = ?2");
        state->Bind(1, std::string_view(player.Value())).Bind(2, achievementId);
        if (state->Step()) {
            current = static_cast<int>(state->ColumnInt(0));
            unlocked = state->ColumnInt(1) != 0;
        }
    }
    // Once unlocked, an achievement stays so: later calls write nothing and return the stored
    // steps, without an error.
    if (!unlocked) {
        if (steps < 0) {
            current = totalSteps;
            unlocked = true;
        } else {
            // Added in 64 bits so that a large increment cannot overflow an int before the cap is
            // applied. With 8 of 10 steps, an increment of 5 gives 13, is cut to 10 and unlocks;
            // setting the steps to 3 keeps 8.
            const std::int64_t next =
                absolute ? std::max<std::int64_t>(current, steps) : static_cast<std::int64_t>(current) + steps;
            current = static_cast<int>(std::min<std::int64_t>(next, totalSteps));
            unlocked = current >= totalSteps;
        }
        auto write = db.Prepare(
            "INSERT INTO achievement_states(player_id, achievement_id, current_steps, unlocked, updated_ms) "
            "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(player_id, achievement_id) DO UPDATE SET "
            "current_steps = excluded.current_steps, unlocked = excluded.unlocked, updated_ms = excluded.updated_ms");
        write->Bind(1, std::string_view(player.Value())).Bind(2, achievementId).Bind(3, current);
        write->Bind(4, unlocked ? 1 : 0).Bind(5, m_clock->NowMs());
        if (Status status = write->Run(); !status) {
            return status;
        }
        if (Status status = transaction.Commit(); !status) {
            return status;
        }
    }
    return MakeState(std::string(achievementId), totalSteps, current, unlocked);
}

// Keeps one row per player and leaderboard, holding the best score. Returns true when the score
// was stored, as a first score or a better one, and false when the old one stands.
Result<bool> GameService::SubmitScore(std::string_view playerToken, std::string_view leaderboardId,
                                      std::int64_t score) {
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    Result<std::string> player = PlayerOf(db, playerToken);
    if (!player) {
        return player.GetStatus();
    }
    {
        auto def = db.Prepare("SELECT 1 FROM leaderboard_defs WHERE id = ?1");
        def->Bind(1, leaderboardId);
        if (!def->Step()) {
            return Status::Error(ErrorCode::NotFound, "Unknown leaderboard " + std::string(leaderboardId));
        }
    }
    // The final WHERE makes an equal or lower score change nothing. An equal score thus keeps its
    // earlier time, which decides the order among ties.
    auto write = db.Prepare(
        "INSERT INTO leaderboard_scores(leaderboard_id, player_id, score, achieved_ms) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(leaderboard_id, player_id) DO UPDATE SET score = excluded.score, achieved_ms = "
        "excluded.achieved_ms "
        "WHERE excluded.score > leaderboard_scores.score");
    write->Bind(1, leaderboardId).Bind(2, std::string_view(player.Value())).Bind(3, score).Bind(4, m_clock->NowMs());
    if (Status status = write->Run(); !status) {
        return status;
    }
    // Refers to the statement just run, so no other statement may come between them; the held
    // mutex keeps other users of the connection out.
    return db.Changes() > 0;
}

// Returns `count` rows after skipping `offset`, with ranks numbered from the position in the whole
// list. Needs the mutex held. The order is score, then the earlier time, then player id, so tied
// players get different ranks; PlayerCentered counts by the same order and must change with it.
Result<std::vector<LeaderboardEntry>> GameService::Ranked(SqlConnection& db, const std::string& leaderboardId,
                                                          std::int64_t offset, std::size_t count) {
    std::vector<LeaderboardEntry> entries;
    auto select = db.Prepare(
        "SELECT s.player_id, COALESCE(p.display_name, ''), s.score FROM leaderboard_scores s "
        "LEFT JOIN game_players p ON p.player_id = s.player_id WHERE s.leaderboard_id = ?1 "
        "ORDER BY s.score DESC, s.achieved_ms, s.player_id LIMIT ?2 OFFSET ?3");
    select->Bind(1, std::string_view(leaderboardId)).Bind(2, static_cast<std::int64_t>(count)).Bind(3, offset);
    std::int64_t rank = offset;
    while (select->Step()) {
        // Incremented before use: an offset of 7 makes the first row rank 8.
        entries.push_back({++rank, select->ColumnText(0), select->ColumnText(1), select->ColumnInt(2)});
    }
    // The loop ends on a failure as well as after the last row, so this check keeps a cut-off list
    // from being returned as complete.
    if (!select->Error()) {
        return select->Error();
    }
    return entries;
}

// Needs no player token and does not look the leaderboard up, so an unknown id gives an empty list
// where SubmitScore reports NotFound.
Result<std::vector<LeaderboardEntry>> GameService::TopScores(std::string_view leaderboardId, std::size_t count) {
    std::lock_guard lock(m_connection->mutex);
    return Ranked(*m_connection->db, std::string(leaderboardId), 0, count);
}

// Finds the player's position by counting the rows ahead, then reads a window of the ranking
// around it. The mutex is held throughout, so no score submitted over this connection shifts the
// position in between.
Result<PlayerRanking> GameService::PlayerCentered(std::string_view playerToken, std::string_view leaderboardId,
                                                  std::size_t neighbours) {
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    Result<std::string> player = PlayerOf(db, playerToken);
    if (!player) {
        return player.GetStatus();
    }
    PlayerRanking ranking;
    std::int64_t score = 0;
    std::int64_t achieved = 0;
    {
        auto own = db.Prepare(
            "SELECT score, achieved_ms FROM leaderboard_scores WHERE leaderboard_id = ?1 AND player_id = ?2");
        own->Bind(1, leaderboardId).Bind(2, std::string_view(player.Value()));
        if (!own->Step()) {
            // A player without a score gets an empty ranking and no error.
            return ranking;
        }
        score = own->ColumnInt(0);
        achieved = own->ColumnInt(1);
    }
    std::int64_t better = 0;
    {
        // Counts exactly the rows that Ranked sorts before the player's own. If the two orders
        // differed, the window could miss the player.
        auto count = db.Prepare(
            "SELECT COUNT(*) FROM leaderboard_scores WHERE leaderboard_id = ?1 AND (score > ?2 OR (score = ?2 AND "
            "(achieved_ms < ?3 OR (achieved_ms = ?3 AND player_id < ?4))))");
        count->Bind(1, leaderboardId).Bind(2, score).Bind(3, achieved).Bind(4, std::string_view(player.Value()));
        if (count->Step()) {
            better = count->ColumnInt(0);
        }
    }
    // `neighbours` is made signed first, as an unsigned subtraction would wrap near the top. With
    // 10 players ahead and 3 neighbours the offset is 7 and the count 3 + 3 + 1, giving ranks 8 to
    // 14 with the player at 11. With 1 ahead the offset stops at 0 and the count is 5, giving
    // ranks 1 to 5.
    const std::int64_t offset = std::max<std::int64_t>(0, better - static_cast<std::int64_t>(neighbours));
    Result<std::vector<LeaderboardEntry>> entries =
        Ranked(db, std::string(leaderboardId), offset, static_cast<std::size_t>(better - offset) + neighbours + 1);
    if (!entries) {
        return entries.GetStatus();
    }
    ranking.entries = std::move(entries).Value();
    for (const LeaderboardEntry& entry : ranking.entries) {
        // Copies the player's own row, rank included, out of the window, so the caller need not
        // search for it.
        if (entry.playerId == player.Value()) {
            ranking.player = entry;
        }
    }
    return ranking;
}

}  // namespace services
