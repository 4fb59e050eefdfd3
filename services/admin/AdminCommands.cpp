/*
 * Runs one operator request against the open service core and turns the answer into tab-separated
 * text and an exit status. Commands that take an e-mail or uid first resolve it with the core's
 * FindAccount, then use the uid found for the paths and calls that follow. A failed core call goes
 * through Refused, which prints the status message and gives 1. No state is kept between calls,
 * and exceptions, such as those of a throwing JSON parse, pass up to the caller.
 */
#include "services/admin/AdminCommands.h"

#include <iostream>

#include <nlohmann/json.hpp>

namespace services::admin {

namespace {

// The identity passed with database and event calls; the account, arena and leaderboard calls
// below take no caller.
const Caller Operator = Caller::Operator();

// AdminIo is passed by value but holds references, so the copy still writes to the caller's
// streams. The return value lets a command report and leave in one statement.
int Refused(AdminIo io, const Status& status) {
    io.err << "refused: " << status.Message() << "\n";
    return 1;
}

// An empty e-mail or game player id prints as "-", so no column is blank. The order must match the
// header line in ListAccounts.
void PrintAccount(const AccountInfo& account, std::ostream& out) {
    out << account.uid << "\t" << (account.email.empty() ? "-" : account.email) << "\t"
        << (account.gamePlayerId.empty() ? "-" : account.gamePlayerId) << "\t"
        << (account.canSignIn ? "can sign in" : "no sign-in") << "\t" << account.createdMs << "\n";
}

}  // namespace

int ShowNode(ServiceCore& core, const std::string& path, AdminIo io) {
    auto snapshot = core.Db().Read(Operator, path);
    if (!snapshot) {
        return Refused(io, snapshot.GetStatus());
    }
    // A successful read of a missing node is told apart from a failed read, but it also gives 1,
    // so a script can test for presence.
    if (!snapshot->Exists()) {
        io.err << path << " is empty\n";
        return 1;
    }
    io.out << nlohmann::json::parse(snapshot->JsonText()).dump(2) << "\n";
    return 0;
}

int SetNode(ServiceCore& core, const std::string& path, const std::string& jsonText, AdminIo io) {
    // With exceptions off, bad text comes back as a discarded value. The parse is only a check:
    // the text itself is what gets written.
    if (nlohmann::json::parse(jsonText, nullptr, false).is_discarded()) {
        io.err << "refused: the value is not valid JSON\n";
        return 1;
    }
    if (Status status = core.Db().SetJson(Operator, path, jsonText); !status) {
        return Refused(io, status);
    }
    io.out << "wrote " << path << "\n";
    return 0;
}

int SetBalance(ServiceCore& core, const std::string& jsonText, AdminIo io) {
    const nlohmann::json given = nlohmann::json::parse(jsonText, nullptr, false);
    // An empty object is refused too, since it would set nothing.
    if (given.is_discarded() || !given.is_object() || given.empty()) {
        io.err << "refused: the balance file must hold a JSON object with the fields to set\n";
        return 1;
    }
    auto stored = core.Db().Read(Operator, "balance");
    if (!stored) {
        return Refused(io, stored.GetStatus());
    }
    nlohmann::json merged = stored->Exists() ? nlohmann::json::parse(stored->JsonText()) : nlohmann::json::object();
    // A stored value that is not an object cannot take named fields, so it is dropped and the
    // merge starts from an empty object.
    if (!merged.is_object()) {
        merged = nlohmann::json::object();
    }
    // The merge is one level deep: a nested object given for a key replaces the stored one whole.
    // Stored {"a":1,"b":2} with given {"b":3,"c":4} becomes {"a":1,"b":3,"c":4}.
    for (const auto& [key, value] : given.items()) {
        merged[key] = value;
    }
    if (Status status = core.Db().SetJson(Operator, "balance", merged.dump()); !status) {
        return Refused(io, status);
    }
    // Every given key is now in merged, so the subtraction cannot go below zero; in the example
    // above it reports 2 set and 1 kept.
    io.out << "set " << given.size() << " balance value(s); " << merged.size() - given.size()
           << " other value(s) kept as stored\n";
    return 0;
}

int ListAccounts(ServiceCore& core, std::int64_t offset, std::int64_t limit, AdminIo io) {
    auto accounts = core.Accounts().ListAccounts(offset, limit);
    if (!accounts) {
        return Refused(io, accounts.GetStatus());
    }
    io.out << "uid\te-mail\tgame player\tsign-in\tcreated (ms)\n";
    for (const AccountInfo& account : accounts.Value()) {
        PrintAccount(account, io.out);
    }
    return 0;
}

int FindAccount(ServiceCore& core, const std::string& emailOrUid, AdminIo io) {
    auto account = core.Accounts().FindAccount(emailOrUid);
    if (!account) {
        return Refused(io, account.GetStatus());
    }
    PrintAccount(account.Value(), io.out);
    auto presence = core.Db().Read(Operator, "users/" + account->uid);
    // Presence is an extra: if it cannot be read or does not exist, the account row stands alone
    // and the command still succeeds.
    if (presence && presence->Exists()) {
        io.out << "online: " << presence->Child("online").JsonText()
               << "\tdevice: " << presence->Child("deviceId").JsonText()
               << "\tseen: " << presence->Child("onlineSeen").JsonText() << "\n";
    }
    return 0;
}

int ReleaseClaim(ServiceCore& core, const std::string& emailOrUid, AdminIo io) {
    auto account = core.Accounts().FindAccount(emailOrUid);
    if (!account) {
        return Refused(io, account.GetStatus());
    }
    // Only the "online" child is written, so the device and last-seen values beside it stay as
    // they are.
    if (Status status = core.Db().SetValue(Operator, "users/" + account->uid + "/online", PlainValue(false)); !status) {
        return Refused(io, status);
    }
    io.out << "released the online claim of " << account->uid << "\n";
    return 0;
}

int ResetPassword(ServiceCore& core, const std::string& email, AdminIo io) {
    std::string password;
    // End of input and an empty first line are both refused before the account is touched.
    if (!std::getline(io.in, password) || password.empty()) {
        io.err << "refused: give the new password on the first line of standard input\n";
        return 1;
    }
    if (Status status = core.Accounts().ResetPassword(email, password); !status) {
        return Refused(io, status);
    }
    io.out << "new password set for " << email << "; its sessions have ended\n";
    return 0;
}

int RevokeSessions(ServiceCore& core, const std::string& emailOrUid, AdminIo io) {
    auto account = core.Accounts().FindAccount(emailOrUid);
    if (!account) {
        return Refused(io, account.GetStatus());
    }
    auto ended = core.Accounts().RevokeSessions(account->uid);
    if (!ended) {
        return Refused(io, ended.GetStatus());
    }
    // Ending zero sessions still counts as success.
    io.out << "ended " << ended.Value() << " session(s) of " << account->uid << "\n";
    return 0;
}

// Each day's count is the difference of two open-ended counts, from its start and from the next
// day's start.
int CountEvents(ServiceCore& core, const std::string& event, int days, AdminIo io) {
    constexpr std::int64_t DayMs = 86'400'000;
    // Integer division drops the time of day: at 200,000,000 ms it gives 2 whole days, so today
    // starts at 172,800,000.
    const std::int64_t today = core.GetClock().NowMs() / DayMs * DayMs;
    io.out << "day (UTC start, ms)\t" << event << "\n";
    // Runs from the oldest day to today, which is included: days = 7 covers today and the six days
    // before it.
    for (int back = days - 1; back >= 0; --back) {
        // DayMs is 64-bit, which keeps the product from overflowing an int; 30 days back is
        // already 2,592,000,000 ms.
        const std::int64_t start = today - back * DayMs;
        auto from = core.Events().CountEvents(Operator, event, start);
        auto after = core.Events().CountEvents(Operator, event, start + DayMs);
        if (!from || !after) {
            return Refused(io, !from ? from.GetStatus() : after.GetStatus());
        }
        io.out << start << "\t" << from.Value() - after.Value() << "\n";
    }
    return 0;
}

int ListArenaResults(ServiceCore& core, const std::string& emailOrUid, AdminIo io) {
    auto account = core.Accounts().FindAccount(emailOrUid);
    if (!account) {
        return Refused(io, account.GetStatus());
    }
    auto results = core.Arenas().Results(account->uid);
    if (!results) {
        return Refused(io, results.GetStatus());
    }
    io.out << "result\topponent\twon\tplayer change\topponent change\tlasted (s)\treverted\n";
    // The key in the first column is what RevertArenaResults accepts to pick single results.
    for (const ArenaResultRecord& r : results.Value()) {
        io.out << r.key << "\t" << r.opponent << "\t" << (r.won ? "won" : "lost") << "\t" << r.playerChange << "\t"
               << r.opponentChange << "\t" << (r.finished - r.started) / 1000 << "\t" << (r.reverted ? "yes" : "no")
               << "\n";
    }
    return 0;
}

int ListArenaRefusals(ServiceCore& core, const std::string& emailOrUid, AdminIo io) {
    auto account = core.Accounts().FindAccount(emailOrUid);
    if (!account) {
        return Refused(io, account.GetStatus());
    }
    auto refusals = core.Arenas().Refusals(account->uid);
    if (!refusals) {
        return Refused(io, refusals.GetStatus());
    }
    io.out << "refused\topponent\tcode\treason\n";
    for (const ArenaRefusal& r : refusals.Value()) {
        io.out << r.key << "\t" << r.opponent << "\t" << r.code << "\t" << r.reason << "\n";
    }
    return 0;
}

int RevertArenaResults(ServiceCore& core, const std::string& emailOrUid, const std::vector<std::string>& keys,
                       AdminIo io) {
    auto account = core.Accounts().FindAccount(emailOrUid);
    if (!account) {
        return Refused(io, account.GetStatus());
    }
    // An empty key list is passed on as it is and means every result, so a caller must not let a
    // failed selection arrive here as an empty list.
    auto reverted = core.Arenas().RevertResults(account->uid, keys);
    if (!reverted) {
        return Refused(io, reverted.GetStatus());
    }
    io.out << "reverted " << reverted.Value() << " arena result(s) of " << account->uid << "\n";
    return 0;
}

int ShowLeaderboard(ServiceCore& core, const std::string& leaderboard, std::size_t count, AdminIo io) {
    auto entries = core.Games().TopScores(leaderboard, count);
    if (!entries) {
        return Refused(io, entries.GetStatus());
    }
    io.out << "rank\tplayer\tname\tscore\n";
    for (const LeaderboardEntry& entry : entries.Value()) {
        io.out << entry.rank << "\t" << entry.playerId << "\t" << entry.displayName << "\t" << entry.score << "\n";
    }
    return 0;
}

}  // namespace services::admin
