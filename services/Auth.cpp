/*
 * Keeps player accounts and their sign-in sessions in the shared SQL connection. An email is
 * normalized before it is stored or looked up, a password goes through the hasher, and every
 * successful sign-in ends in StartSession, which hands out a secret token and stores its hash.
 * Authenticate later turns that token back into a Caller. Each database access runs under the
 * connection's mutex, while password hashing and verifying run before or between the locks. Ending
 * sessions by sign-out, revocation or password reset also renews a mark in the meta table, which
 * SessionsEndedMark reads.
 */
#include "services/Auth.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "services/Ids.h"
#include "services/PasswordPolicy.h"

namespace services {

namespace {

// Written by StartSession and matched by every session query here, so a session row of another
// kind is neither accepted nor deleted by this class. Changing the value would strand the sessions
// already stored.
constexpr int SessionKindAccount = 0;

// The dot is among the accepted characters; where it may stand is checked in NormalizeEmail. The
// cast is needed because isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsLocalChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+/=?^_`{|}~-.").find(c) != std::string_view::npos;
}

// A label has 1 to 63 characters and no hyphen at either end. The empty test must come first,
// since front() and back() are undefined on an empty view.
bool IsDomainLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
        return false;
    }
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

Status InvalidEmail() {
    return Status::Error(ErrorCode::InvalidEmail, "The email address is badly formatted.");
}

}  // namespace

Auth::Auth(std::shared_ptr<SharedConnection> connection, std::shared_ptr<const Clock> clock, AuthOptions options)
    : m_connection(std::move(connection)),
      m_clock(std::move(clock)),
      m_options(options),
      m_hasher(options.passwordCost) {}

Result<std::string> Auth::NormalizeEmail(std::string_view email) {
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.front()))) {
        email.remove_prefix(1);
    }
    while (!email.empty() && std::isspace(static_cast<unsigned char>(email.back()))) {
        email.remove_suffix(1);
    }
    std::string normal(email);
    std::transform(normal.begin(), normal.end(), normal.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Exactly one '@' is allowed, and the length limit of 254 counts the trimmed text.
    const std::size_t at = normal.find('@');
    if (normal.size() > 254 || at == std::string::npos || normal.find('@', at + 1) != std::string::npos) {
        return InvalidEmail();
    }
    const std::string_view local = std::string_view(normal).substr(0, at);
    const std::string_view domain = std::string_view(normal).substr(at + 1);
    // Dots may separate parts of the local name but not open it, close it or stand side by side:
    // "a.b" passes, ".a", "a." and "a..b" do not.
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos || !std::all_of(local.begin(), local.end(), IsLocalChar)) {
        return InvalidEmail();
    }
    std::size_t labels = 0;
    std::size_t start = 0;
    std::string_view last;
    // The comparison is <= so that an empty label at the end is still seen. For "example.com" the
    // labels are [0,7) and [8,11), then start is 12 and the loop ends. For "example.com." start 12
    // equals the size, substr gives an empty label, and the address is refused. An empty domain
    // fails the same way in the first round.
    while (start <= domain.size()) {
        std::size_t end = domain.find('.', start);
        if (end == std::string_view::npos) {
            end = domain.size();
        }
        last = domain.substr(start, end - start);
        if (!IsDomainLabel(last)) {
            return InvalidEmail();
        }
        ++labels;
        start = end + 1;
    }
    // A single label such as "localhost" is refused, and so is a last label that is one character
    // long or holds a digit or hyphen. After the loop `last` is the final label.
    if (labels < 2 || last.size() < 2 ||
        !std::all_of(last.begin(), last.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
        return InvalidEmail();
    }
    return normal;
}

// The caller must hold the connection's mutex, as this takes no lock itself. It joins whatever
// transaction the caller has open, so the session appears together with the account or code change
// made there. The plain token exists only in the returned session; the row holds its hash, and a
// lost token cannot be read back.
Result<AuthSession> Auth::StartSession(SqlConnection& db, const std::string& uid) {
    AuthSession session{uid, NewSecret()};
    auto insert = db.Prepare("INSERT INTO sessions(token_hash, subject, kind, created_ms) VALUES(?1, ?2, ?3, ?4)");
    insert->BindBlob(1, HashSecret(session.token)).Bind(2, std::string_view(uid)).Bind(3, SessionKindAccount);
    insert->Bind(4, m_clock->NowMs());
    if (Status status = insert->Run(); !status) {
        return status;
    }
    return session;
}

Result<AuthSession> Auth::CreateAccount(std::string_view email, std::string_view password) {
    Result<std::string> normal = NormalizeEmail(email);
    if (!normal) {
        return normal.GetStatus();
    }
    // Checked before the policy and the hash, so that an oversized password costs no hashing time.
    if (password.size() > m_options.maxPasswordLength) {
        return Status::Error(ErrorCode::InvalidArgument, "The password is too long.");
    }
    if (Status policy = CheckPasswordPolicy(password, m_options.minPasswordLength); !policy) {
        return policy;
    }
    // Hashing is slow on purpose; it runs outside the connection lock.
    Result<std::string> hash = m_hasher.Hash(password);
    if (!hash) {
        return hash.GetStatus();
    }
    // Held from the lookup to the commit, so no other user of this connection can add the same
    // email between the check and the insert.
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    SqlTransaction transaction(db);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    {
        auto exists = db.Prepare("SELECT 1 FROM accounts WHERE email = ?1");
        exists->Bind(1, std::string_view(normal.Value()));
        if (exists->Step()) {
            return Status::Error(ErrorCode::AlreadyExists, "Account with this email already exists");
        }
    }
    const std::string uid = NewUserId();
    auto insert = db.Prepare(
        "INSERT INTO accounts(uid, email, password_hash, game_player_id, can_sign_in, created_ms) "
        "VALUES(?1, ?2, ?3, NULL, 1, ?4)");
    insert->Bind(1, std::string_view(uid)).Bind(2, std::string_view(normal.Value()));
    insert->Bind(3, std::string_view(hash.Value())).Bind(4, m_clock->NowMs());
    if (Status status = insert->Run(); !status) {
        return status;
    }
    Result<AuthSession> session = StartSession(db, uid);
    if (!session) {
        return session;
    }
    // The account and its first session become visible together; every earlier return leaves
    // before this commit.
    if (Status status = transaction.Commit(); !status) {
        return status;
    }
    spdlog::info("Account {} created", uid);
    return session;
}

// Works in two locked steps with the slow verification between them, so other requests can use the
// connection meanwhile. The uid and hash are copied out because the statement ends with the first
// block.
Result<AuthSession> Auth::SignIn(std::string_view email, std::string_view password) {
    Result<std::string> normal = NormalizeEmail(email);
    if (!normal) {
        return normal.GetStatus();
    }
    std::string uid;
    std::string hash;
    {
        std::lock_guard lock(m_connection->mutex);
        auto find =
            m_connection->db->Prepare("SELECT uid, password_hash FROM accounts WHERE email = ?1 AND can_sign_in = 1");
        find->Bind(1, std::string_view(normal.Value()));
        if (!find->Step()) {
            return Status::Error(ErrorCode::NotFound, "There is no account with this email.");
        }
        uid = find->ColumnText(0);
        hash = find->ColumnText(1);
    }
    // An account without a stored password hash is refused here before the hasher is asked.
    if (hash.empty() || !m_hasher.Verify(hash, password)) {
        return Status::Error(ErrorCode::WrongPassword, "The password is wrong.");
    }
    std::lock_guard lock(m_connection->mutex);
    return StartSession(*m_connection->db, uid);
}

// Exchanges a one-time code for a session: the code yields a player id, the player id yields an
// account, which is created on first use. Removing the code, adding the account and opening the
// session share one transaction, so they are committed together.
Result<AuthSession> Auth::SignInWithServerAuthCode(std::string_view code) {
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    SqlTransaction transaction(db);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    std::string playerId;
    {
        // Taking the code out is what makes it single-use.
        auto take = db.Prepare("DELETE FROM auth_codes WHERE code_hash = ?1 AND expires_ms >= ?2 RETURNING player_id");
        // A code is still good in the millisecond it expires: with expires_ms 5000 it is taken at
        // 5000 and refused at 5001. An expired row is not matched, so it stays in the table.
        // Unknown, used and expired codes all get the same answer.
        take->BindBlob(1, HashSecret(code)).Bind(2, m_clock->NowMs());
        if (!take->Step()) {
            return Status::Error(ErrorCode::Unauthenticated, "The sign-in code is invalid or was already used.");
        }
        playerId = take->ColumnText(0);
        // Steps the DELETE to its end so that it is finished before the next statements and the
        // commit. The player id is copied first, because a column belongs to the current row.
        while (take->Step()) {
        }
    }
    std::string uid;
    {
        auto find = db.Prepare("SELECT uid FROM accounts WHERE game_player_id = ?1");
        find->Bind(1, std::string_view(playerId));
        if (find->Step()) {
            uid = find->ColumnText(0);
        }
    }
    // The first sign-in of this player. The new account has neither email nor password, so SignIn
    // cannot find it; the player id is its way in.
    if (uid.empty()) {
        uid = NewUserId();
        auto insert = db.Prepare(
            "INSERT INTO accounts(uid, email, password_hash, game_player_id, can_sign_in, created_ms) "
            "VALUES(?1, NULL, NULL, ?2, 1, ?3)");
        insert->Bind(1, std::string_view(uid)).Bind(2, std::string_view(playerId)).Bind(3, m_clock->NowMs());
        if (Status status = insert->Run(); !status) {
            return status;
        }
        spdlog::info("Account {} created for a game-service player", uid);
    }
    Result<AuthSession> session = StartSession(db, uid);
    if (!session) {
        return session;
    }
    if (Status status = transaction.Commit(); !status) {
        return status;
    }
    return session;
}

// A token that matches no session is not an error, and the mark is renewed in that case too.
Status Auth::SignOut(std::string_view token) {
    std::lock_guard lock(m_connection->mutex);
    auto remove = m_connection->db->Prepare("DELETE FROM sessions WHERE token_hash = ?1 AND kind = ?2");
    remove->BindBlob(1, HashSecret(token)).Bind(2, SessionKindAccount);
    if (Status status = remove->Run(); !status) {
        return status;
    }
    return NoteSessionsEnded(*m_connection->db);
}

// Overwrites a single row with a fresh random text, so a reader learns that sessions ended by
// comparing the mark with the one it saw before; the text itself carries no order or count.
// Callers already hold the mutex, and ResetPassword calls it inside its transaction.
Status Auth::NoteSessionsEnded(SqlConnection& db) {
    auto mark = db.Prepare(
        "INSERT INTO meta(key, value) VALUES('sessionsEnded', ?1) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value");
    mark->Bind(1, std::string_view(RandomBase62(16)));
    return mark->Run();
}

Result<std::string> Auth::SessionsEndedMark() const {
    std::lock_guard lock(m_connection->mutex);
    auto find = m_connection->db->Prepare("SELECT value FROM meta WHERE key = 'sessionsEnded'");
    if (find->Step()) {
        return find->ColumnText(0);
    }
    // Step() is false both for no row and for a failure; Error() tells them apart. With no row, no
    // session end has been noted yet and the mark is empty.
    if (!find->Error()) {
        return find->Error();
    }
    return std::string();
}

// Makes a Caller from a uid alone, without a token, so whoever calls this must have established
// the identity already. It checks only that the account exists, including one whose can_sign_in is
// 0.
Result<Caller> Auth::CallerOfAccount(const std::string& uid) const {
    std::lock_guard lock(m_connection->mutex);
    auto find = m_connection->db->Prepare("SELECT uid FROM accounts WHERE uid = ?1");
    find->Bind(1, std::string_view(uid));
    if (!find->Step()) {
        return Status::Error(ErrorCode::NotFound, "No such account.");
    }
    return Caller(uid, false);
}

Result<Caller> Auth::Authenticate(std::string_view token) const {
    std::lock_guard lock(m_connection->mutex);
    auto find =
        m_connection->db->Prepare("SELECT subject, created_ms FROM sessions WHERE token_hash = ?1 AND kind = ?2");
    find->BindBlob(1, HashSecret(token)).Bind(2, SessionKindAccount);
    if (!find->Step()) {
        return Status::Error(ErrorCode::Unauthenticated, "Please sign in again.");
    }
    // The age counts from creation, so using a session does not prolong it. With a lifetime of
    // 500, a session created at 1000 works at 1499 and has expired at 1500. A lifetime of 0 or
    // less means sessions do not expire.
    if (m_options.sessionLifetimeMs > 0 && m_clock->NowMs() - find->ColumnInt(1) >= m_options.sessionLifetimeMs) {
        // The expired row is removed when its token is next presented. The outcome is ignored
        // because the token is refused either way.
        auto remove = m_connection->db->Prepare("DELETE FROM sessions WHERE token_hash = ?1 AND kind = ?2");
        remove->BindBlob(1, HashSecret(token)).Bind(2, SessionKindAccount);
        (void)remove->Run();
        return Status::Error(ErrorCode::Unauthenticated, "Your session has expired. Please sign in again.");
    }
    return Caller(find->ColumnText(0), false);
}

namespace {
// Reads by position, so the order must match the SELECT list in AccountColumns.
AccountInfo AccountOf(const SqlStatement& row) {
    return AccountInfo{row.ColumnText(0), row.ColumnText(1), row.ColumnText(2), row.ColumnInt(3) != 0,
                       row.ColumnInt(4)};
}
// Missing emails and player ids are read as empty text. The trailing space matters, as callers
// append their clause directly.
constexpr const char* AccountColumns =
    "SELECT uid, COALESCE(email, ''), COALESCE(game_player_id, ''), can_sign_in, created_ms FROM accounts ";
}  // namespace

// The uid breaks ties between accounts created in the same millisecond, which keeps the order
// fixed from one page to the next.
Result<std::vector<AccountInfo>> Auth::ListAccounts(std::int64_t offset, std::int64_t limit) const {
    std::lock_guard lock(m_connection->mutex);
    auto list = m_connection->db->Prepare(std::string(AccountColumns) + "ORDER BY created_ms, uid LIMIT ?1 OFFSET ?2");
    list->Bind(1, limit).Bind(2, offset);
    std::vector<AccountInfo> accounts;
    while (list->Step()) {
        accounts.push_back(AccountOf(*list));
    }
    return accounts;
}

// Text that is not a valid email is no error here, since it may be a uid. The uid is compared
// exactly as given, while the email is compared in its normalized form.
Result<AccountInfo> Auth::FindAccount(std::string_view emailOrUid) const {
    Result<std::string> normal = NormalizeEmail(emailOrUid);
    std::lock_guard lock(m_connection->mutex);
    auto find = m_connection->db->Prepare(std::string(AccountColumns) + "WHERE email = ?1 OR uid = ?2");
    find->Bind(1, std::string_view(normal ? normal.Value() : std::string())).Bind(2, emailOrUid);
    if (!find->Step()) {
        return Status::Error(ErrorCode::NotFound, "No account has that e-mail or user id.");
    }
    return AccountOf(*find);
}

// Only looks up: unlike signing in with a code, it does not create an account for an unknown
// player.
Result<std::string> Auth::AccountOfGamePlayer(std::string_view playerId) const {
    std::lock_guard lock(m_connection->mutex);
    auto find = m_connection->db->Prepare("SELECT uid FROM accounts WHERE game_player_id = ?1");
    find->Bind(1, playerId);
    if (!find->Step()) {
        return Status::Error(ErrorCode::NotFound, "This game-service player has not signed in to an account.");
    }
    return find->ColumnText(0);
}

Result<std::int64_t> Auth::RevokeSessions(const std::string& uid) {
    std::lock_guard lock(m_connection->mutex);
    auto remove = m_connection->db->Prepare("DELETE FROM sessions WHERE subject = ?1 AND kind = ?2");
    remove->Bind(1, std::string_view(uid)).Bind(2, SessionKindAccount);
    if (Status status = remove->Run(); !status) {
        return status;
    }
    // Read before NoteSessionsEnded, whose own write would replace the count. It is 0 when the
    // account had no sessions, which still counts as success.
    const auto ended = static_cast<std::int64_t>(m_connection->db->Changes());
    if (Status status = NoteSessionsEnded(*m_connection->db); !status) {
        return status;
    }
    return ended;
}

// Does not ask for the old password, so the caller must have settled the right to change it. The
// checks and the hashing follow the order of CreateAccount, outside the lock. The new hash, the
// end of the sessions and the new mark are committed together, so the password does not change
// while old sessions live on.
Status Auth::ResetPassword(std::string_view email, std::string_view newPassword) {
    Result<std::string> normal = NormalizeEmail(email);
    if (!normal) {
        return normal.GetStatus();
    }
    if (newPassword.size() > m_options.maxPasswordLength) {
        return Status::Error(ErrorCode::InvalidArgument, "The password is too long.");
    }
    if (Status policy = CheckPasswordPolicy(newPassword, m_options.minPasswordLength); !policy) {
        return policy;
    }
    Result<std::string> hash = m_hasher.Hash(newPassword);
    if (!hash) {
        return hash.GetStatus();
    }
    std::lock_guard lock(m_connection->mutex);
    SqlConnection& db = *m_connection->db;
    SqlTransaction transaction(db);
    if (!transaction.Begun()) {
        return transaction.Begun();
    }
    std::string uid;
    {
        auto find = db.Prepare("SELECT uid FROM accounts WHERE email = ?1 AND can_sign_in = 1");
        find->Bind(1, std::string_view(normal.Value()));
        if (!find->Step()) {
            return Status::Error(ErrorCode::NotFound, "There is no account with this email.");
        }
        uid = find->ColumnText(0);
    }
    auto update = db.Prepare("UPDATE accounts SET password_hash = ?1 WHERE uid = ?2");
    update->Bind(1, std::string_view(hash.Value())).Bind(2, std::string_view(uid));
    if (Status status = update->Run(); !status) {
        return status;
    }
    // Whoever knew the old password may hold a session: they all end.
    auto revoke = db.Prepare("DELETE FROM sessions WHERE subject = ?1 AND kind = ?2");
    revoke->Bind(1, std::string_view(uid)).Bind(2, SessionKindAccount);
    if (Status status = revoke->Run(); !status) {
        return status;
    }
    if (Status status = NoteSessionsEnded(db); !status) {
        return status;
    }
    return transaction.Commit();
}

// Can be repeated: a uid that already exists keeps its row unchanged, with its email, password and
// right to sign in. A new row has no email, password or player id, and its can_sign_in of 0
// excludes it from SignIn and ResetPassword.
Status Auth::AddAccountWithoutSignIn(const std::string& uid) {
    std::lock_guard lock(m_connection->mutex);
    auto insert = m_connection->db->Prepare(
        "INSERT INTO accounts(uid, email, password_hash, game_player_id, can_sign_in, created_ms) "
        "VALUES(?1, NULL, NULL, NULL, 0, ?2) ON CONFLICT DO NOTHING");
    insert->Bind(1, std::string_view(uid)).Bind(2, m_clock->NowMs());
    return insert->Run();
}

}  // namespace services
