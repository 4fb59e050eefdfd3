// Sign-up, sign-in, resuming a session after a reconnect, and sign-out.

#include <spdlog/spdlog.h>

#include "services/server/RequestFields.h"
#include "services/server/RequestHandler.h"

namespace services::server {

namespace {

// One answer for an unknown e-mail and a wrong password, so nobody can find
// out which e-mails have accounts.
Status WrongCredentials() {
    return Status::Error(ErrorCode::WrongPassword, "The e-mail or the password is wrong.");
}

// An e-mail has at most 254 characters; a little room for spaces around it.
constexpr std::size_t MaxEmailText = 320;

Status Throttled() {
    return Status::Error(ErrorCode::LimitExceeded, "Too many sign-in attempts. Please wait a minute and try again.");
}

}  // namespace

bool RequestHandler::ThrottleSignIn(const ClientSession& session, const std::string& account) {
    // Both buckets hold back: an address that tries many accounts and an
    // account tried from many addresses. The address comes first, and only a
    // try it lets through reaches the account's bucket, so no address makes
    // stored buckets faster than its own allowance.
    // The owner at an address they signed in from before has a bucket of
    // their own there, which a guesser elsewhere cannot empty.
    Result<bool> usual =
        account.empty() ? Result<bool>(false) : m_core.SharedThrottles().IsUsualAddress(account, session.peerAddress);
    const std::string accountKey = usual && usual.Value() ? account + "@" + session.peerAddress : account;
    const bool addressOk = m_signInsPerAddress.TryTake(session.peerAddress);
    const bool accountOk = addressOk && (account.empty() || m_signInsPerAccount.TryTake(accountKey));
    if (accountOk && addressOk) {
        return false;
    }
    m_metrics.signInsThrottled.fetch_add(1, std::memory_order_relaxed);
    spdlog::info("event=sign_in_throttled conn={} peer={}", session.connectionId, session.peerAddress);
    return true;
}

RequestHandler::Response RequestHandler::StartSession(ClientSession& session, const Result<AuthSession>& signedIn) {
    if (!signedIn) {
        return signedIn.GetStatus();
    }
    auto caller = m_core.Accounts().Authenticate(signedIn->token);
    if (!caller) {
        return caller.GetStatus();
    }
    SetCaller(session, signedIn->token, caller.Value());
    spdlog::info("event=signed_in conn={} uid={}", session.connectionId, signedIn->uid);
    return nlohmann::ordered_json{{"uid", signedIn->uid}, {"token", signedIn->token}};
}

RequestHandler::Response RequestHandler::SignUp(ClientSession& session, const protocol::Request& request) {
    auto email = TextField(request.body, "email");
    auto password = TextField(request.body, "password");
    if (!email || !password) {
        return !email ? email.GetStatus() : password.GetStatus();
    }
    // Creating accounts costs a password hash too: the address bucket applies.
    if (ThrottleSignIn(session, "")) {
        return Throttled();
    }
    return StartSession(session, m_core.Accounts().CreateAccount(email.Value(), password.Value()));
}

RequestHandler::Response RequestHandler::SignIn(ClientSession& session, const protocol::Request& request) {
    auto email = TextField(request.body, "email");
    auto password = TextField(request.body, "password");
    if (!email || !password) {
        return !email ? email.GetStatus() : password.GetStatus();
    }
    // A text that cannot be an e-mail is refused before any work, and the
    // account's bucket is keyed by the normal form, which is short: a flood
    // of long texts neither fills the throttle's table nor costs a hash.
    if (email->size() > MaxEmailText) {
        return Status::Error(ErrorCode::InvalidEmail, "The email address is badly formatted.");
    }
    auto normal = Auth::NormalizeEmail(email.Value());
    if (!normal) {
        return normal.GetStatus();
    }
    if (ThrottleSignIn(session, normal.Value())) {
        return Throttled();
    }
    auto signedIn = m_core.Accounts().SignIn(email.Value(), password.Value());
    if (signedIn && normal) {
        if (Status noted = m_core.SharedThrottles().NoteSignInAddress(normal.Value(), session.peerAddress); !noted) {
            spdlog::error("event=sign_in_address_not_kept reason=\"{}\"", noted.Message());
        }
    }
    if (!signedIn && (signedIn.Code() == ErrorCode::NotFound || signedIn.Code() == ErrorCode::WrongPassword)) {
        if (signedIn.Code() == ErrorCode::NotFound) {
            // The same work as checking a real password, so the time taken
            // does not tell an unknown e-mail either.
            m_decoy.Spend(password.Value());
        }
        return WrongCredentials();
    }
    return StartSession(session, signedIn);
}

RequestHandler::Response RequestHandler::SignInWithCode(ClientSession& session, const protocol::Request& request) {
    auto code = TextField(request.body, "code");
    if (!code) {
        return code.GetStatus();
    }
    if (ThrottleSignIn(session, "")) {
        return Throttled();
    }
    return StartSession(session, m_core.Accounts().SignInWithServerAuthCode(code.Value()));
}

RequestHandler::Response RequestHandler::Resume(ClientSession& session, const protocol::Request& request) {
    auto token = TextField(request.body, "token");
    if (!token) {
        return token.GetStatus();
    }
    if (ThrottleSignIn(session, "")) {
        return Throttled();
    }
    auto caller = m_core.Accounts().Authenticate(token.Value());
    if (!caller) {
        return caller.GetStatus();
    }
    SetCaller(session, token.Value(), caller.Value());
    return nlohmann::ordered_json{{"uid", caller->Uid()}};
}

RequestHandler::Response RequestHandler::SignOut(ClientSession& session, const protocol::Request&) {
    if (!session.token.empty()) {
        // Signing out ends the session for good, not only on this connection.
        if (Status status = m_core.Accounts().SignOut(session.token); !status) {
            return status;
        }
    }
    SetCaller(session, "", Caller::Anonymous());
    return nlohmann::ordered_json();
}

}  // namespace services::server
