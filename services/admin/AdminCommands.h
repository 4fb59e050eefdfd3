#pragma once
// The operators' commands of starsquad-admin, on an open service core, as
// the operator. Each writes what it found or did to `out` and returns the
// process exit status (0 done, 1 refused or failed, with a message on `err`).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "services/ServiceCore.h"

namespace services::admin {

struct AdminIo {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
};

int ShowNode(ServiceCore& core, const std::string& path, AdminIo io);
// Replaces the node by the JSON text (validated by the rules as any write).
int SetNode(ServiceCore& core, const std::string& path, const std::string& jsonText, AdminIo io);
// Writes the fields of the JSON object into the balance record; the fields it
// does not name keep their stored values.
int SetBalance(ServiceCore& core, const std::string& jsonText, AdminIo io);
int ListAccounts(ServiceCore& core, std::int64_t offset, std::int64_t limit, AdminIo io);
int FindAccount(ServiceCore& core, const std::string& emailOrUid, AdminIo io);
// Writes "online" = false for the account (a claim no game holds any more).
int ReleaseClaim(ServiceCore& core, const std::string& emailOrUid, AdminIo io);
// Reads the new password from `io.in` (never from the command line).
int ResetPassword(ServiceCore& core, const std::string& email, AdminIo io);
int RevokeSessions(ServiceCore& core, const std::string& emailOrUid, AdminIo io);
// Events of one kind per UTC day, for the last `days` days.
int CountEvents(ServiceCore& core, const std::string& event, int days, AdminIo io);
// An account's recorded arena results, oldest first.
int ListArenaResults(ServiceCore& core, const std::string& emailOrUid, AdminIo io);
// An account's arena fight logs that were refused (they did not replay), oldest first.
int ListArenaRefusals(ServiceCore& core, const std::string& emailOrUid, AdminIo io);
// Takes back the given results of the account (all of them when `keys` is empty).
int RevertArenaResults(ServiceCore& core, const std::string& emailOrUid, const std::vector<std::string>& keys,
                       AdminIo io);
int ShowLeaderboard(ServiceCore& core, const std::string& leaderboard, std::size_t count, AdminIo io);

}  // namespace services::admin
