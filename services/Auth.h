#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/Caller.h"
#include "services/Clock.h"
#include "services/PasswordHasher.h"
#include "services/SharedConnection.h"
#include "services/Status.h"

namespace services {

struct AuthSession {
    std::string uid;
    std::string token;  // bearer token of this sign-in; only its hash is stored
};

// What an operator sees of an account (never its password or sessions).
struct AccountInfo {
    std::string uid;
    std::string email;         // empty for game-service accounts
    std::string gamePlayerId;  // empty for e-mail accounts
    bool canSignIn = false;
    std::int64_t createdMs = 0;
};

struct AuthOptions {
    PasswordCost passwordCost;
    std::size_t minPasswordLength = 8;
    std::size_t maxPasswordLength = 1024;
    // An account session ends this long after its sign-in (0: never, as in
    // the embedded back end, which signs in again at every start).
    std::int64_t sessionLifetimeMs = 0;
};

// Accounts and sessions. Passwords are kept only as Argon2id strings and
// never logged; session tokens and authorization codes only as hashes.
class Auth {
public:
    Auth(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock, AuthOptions options);

    Result<AuthSession> CreateAccount(std::string_view email, std::string_view password);
    Result<AuthSession> SignIn(std::string_view email, std::string_view password);
    // Signs in with a one-time code from GameService::GetServerAuthCode; the
    // first sign-in of a game-service player creates its account.
    Result<AuthSession> SignInWithServerAuthCode(std::string_view code);
    Status SignOut(std::string_view token);
    // The caller a live session token stands for.
    Result<Caller> Authenticate(std::string_view token) const;
    // Operators: accounts in creation order, and one by e-mail or uid.
    Result<std::vector<AccountInfo>> ListAccounts(std::int64_t offset, std::int64_t limit) const;
    Result<AccountInfo> FindAccount(std::string_view emailOrUid) const;
    // The account a game-service player signed in to the services with.
    Result<std::string> AccountOfGamePlayer(std::string_view playerId) const;
    // Operators: ends every session of the account at once; the number ended.
    Result<std::int64_t> RevokeSessions(const std::string& uid);
    // Operators: a new password for the account (by e-mail), which also ends its sessions.
    Status ResetPassword(std::string_view email, std::string_view newPassword);

    // The caller of an existing account, for writes the hosting process makes
    // on its behalf without a live session: the on-disconnect writes a
    // server's previous run left for connections it lost. Never for requests.
    Result<Caller> CallerOfAccount(const std::string& uid) const;

    // Changes whenever sessions are ended before their time (sign-out,
    // revocation, a new password), in any process on the database: servers
    // poll it to end those sessions on their open connections at once.
    Result<std::string> SessionsEndedMark() const;

    // Lower-cased, trimmed, and checked to look like an address.
    static Result<std::string> NormalizeEmail(std::string_view email);

    // An account that holds data but can never sign in (seeded arena rivals).
    Status AddAccountWithoutSignIn(const std::string& uid);

private:
    Result<AuthSession> StartSession(SqlConnection& db, const std::string& uid);
    static Status NoteSessionsEnded(SqlConnection& db);

    std::shared_ptr<SharedConnection> m_connection;
    std::shared_ptr<const Clock> m_clock;
    AuthOptions m_options;
    PasswordHasher m_hasher;
};

}  // namespace services
