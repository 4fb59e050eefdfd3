// Signing in: the game service, the stored e-mail credentials, the login
// screen's attempts and account creation, the credentials kept on the
// device, and the watch that reports a failed attempt.

#include <spdlog/spdlog.h>

#include "platform/device/DeviceCredentials.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "profile/ProfileSession.h"

namespace {
// Brings the player from stored credentials, typed ones or a game service code to a signed-in
// account. BeginSignInAttempt starts a coroutine that waits for the failure flag, and the
// request's continuation then settles the outcome. It fills in the error text or the account
// fields first and publishes signInFailed or signedIn afterwards with release stores, so a thread
// that sees the flag through an acquire load also sees the data. A failure wakes the coroutine,
// which shows the text and then offers a retry or closes the game. SignInGP uses the code that
// InitGP fetched, so InitGP has to finish first.
constexpr const char* CanceledSignIn = "Logging in was canceled.";
constexpr const char* CanceledCreation = "Account creation was canceled.";
constexpr const char* EmailTaken = "Account with this email already exists";
constexpr const char* CreationFailed = "The account could not be created. Please try again later.";
constexpr float CloseDelaySeconds = 3.0f;
// Anything shorter counts as no stored e-mail: two characters make TrySignIn give up, three let it
// go on.
constexpr std::size_t StoredEmailMinimum = 3;

// What the player is told when an account could not be created: the taken
// e-mail only when that is the reason; the player's own mistakes in the
// service's words; anything else as a plain service failure.
std::string CreationFailureMessage(const online::Task<online::AuthResult>& task) {
    switch (task.FaultCode()) {
        case online::ErrorCode::AlreadyExists:
            return EmailTaken;
        case online::ErrorCode::WeakPassword:
        case online::ErrorCode::InvalidEmail:
        case online::ErrorCode::InvalidArgument:
            // An empty text would give the player a blank message, so that case falls through to
            // the general one.
            if (!task.Error().empty()) {
                return task.Error();
            }
            break;
        default:
            break;
    }
    return CreationFailed;
}
}  // namespace

// ---- the game service ----

void ProfileSession::InitGP() {
    if (!m_context.backend) {
        m_googlePlayConnected.store(false, std::memory_order_release);
        return;
    }
    // The continuation keeps its own shared reference, so the back end is still alive when the
    // second request is made from inside it.
    std::shared_ptr<online::Backend> backend = m_context.backend;
    backend->Games().AuthenticateLocalUserAsync().ContinueWith(
        m_context.lifetime.Wrap([this, backend](const online::Task<online::LocalPlayer>& signedIn) {
            if (!signedIn.IsCompletedSuccessfully()) {
                spdlog::error("the game service did not sign in: {}", signedIn.Error());
                m_googlePlayConnected.store(false, std::memory_order_release);
                return;
            }
            backend->Games().GetServerAuthCodeAsync().ContinueWith(
                m_context.lifetime.Wrap([this](const online::Task<std::string>& code) {
                    if (!code.IsCompletedSuccessfully()) {
                        spdlog::error("the game service gave no server authorization code: {}", code.Error());
                        m_googlePlayConnected.store(false, std::memory_order_release);
                        return;
                    }
                    // Stored before the flag, so whoever reads IsGooglePlayConnected as true can
                    // use the code. The hook comes last and finds both in place.
                    m_authCode = code.Result();
                    m_googlePlayConnected.store(true, std::memory_order_release);
                    Run(m_hooks.gameServiceConnected);
                }));
        }));
}

void ProfileSession::SignInGP() {
    if (!m_context.backend) {
        return;
    }
    BeginSignInAttempt();
    m_context.backend->Auth()
        .SignInWithCredentialAsync(online::Credential::FromServerAuthCode(m_authCode))
        .ContinueWith(m_context.lifetime.Wrap([this](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("signing in with the game service was cancelled");
                m_loginError = CanceledSignIn;
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("signing in with the game service failed: {}", task.Error());
                m_loginError = task.Error();
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                OnSignedIn(task.Result().userId, false);
                m_signInFailed.store(false, std::memory_order_release);
                m_newAccount = false;
                // Published once the user id and m_newAccount are set, since the polling thread
                // reads them after seeing this flag.
                m_context.signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
}

// ---- e-mail ----

bool ProfileSession::TrySignIn() {
    online::CredentialStore* store = Credentials();
    // A missing store or key gives empty strings, which the length check below turns into "no
    // automatic sign-in".
    m_data.email = store ? store->Get("email").value_or("") : "";
    m_password = store ? store->Get("pass").value_or("") : "";
    const bool firstFightOnDevice = engine::PlayerPrefs::GetInt("firstFightDone") == 1;
    m_data.firstFightDone = firstFightOnDevice;
    // Both conditions are needed: a stored e-mail is not used until the first fight has been
    // recorded on this device. On false the fields read above stay filled in, but no attempt has
    // begun.
    if (m_data.email.size() < StoredEmailMinimum || !firstFightOnDevice) {
        return false;
    }
    BeginSignInAttempt();
    SignIn(m_data.email, m_password);
    return true;
}

void ProfileSession::OnSignedIn(const std::string& userId, bool created) {
    // Set before the hook, so the hook can already use the id. The hook runs on the continuation's
    // thread, before signedIn is published.
    m_context.userId = userId;
    if (m_hooks.signedIn) {
        m_hooks.signedIn(created);
    }
}

void ProfileSession::SignIn(const std::string& email, const std::string& password) {
    if (!m_context.backend) {
        return;
    }
    // Sets the flags but starts no failure watch; callers that want the error shown call
    // BeginSignInAttempt first, as TrySignIn and SignInFromScreen do.
    m_signInFailed.store(false, std::memory_order_release);
    m_signingIn.store(true, std::memory_order_release);
    m_context.backend->Auth()
        .SignInWithEmailAndPasswordAsync(email, password)
        .ContinueWith(m_context.lifetime.Wrap([this, email, password](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("signing in was cancelled");
                m_loginError = CanceledSignIn;
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("signing in failed: {}", task.Error());
                m_loginError = task.Error();
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                // Taken over only on success, so a mistyped attempt does not replace the
                // credentials that SaveCredentials would store.
                m_data.email = email;
                m_password = password;
                OnSignedIn(task.Result().userId, false);
                m_newAccount = false;
                m_signInFailed.store(false, std::memory_order_release);
                m_context.signedIn.store(true, std::memory_order_release);
            }
            // Cleared last on all three outcomes, so a poller that sees the attempt ended also
            // finds its result published.
            m_signingIn.store(false, std::memory_order_release);
        }));
}

void ProfileSession::SignInFromScreen(const std::string& email, const std::string& password) {
    // Checked before BeginSignInAttempt, so a second press neither restarts the watch nor sends
    // another request while one is running.
    if (IsSigningIn()) {
        return;
    }
    BeginSignInAttempt();
    SignIn(email, password);
}

void ProfileSession::SignUpFromScreen(const std::string& email, const std::string& password) {
    if (IsSigningIn()) {
        return;
    }
    BeginSignInAttempt();
    CreateAccount(email, password);
}

void ProfileSession::CreateAccount(const std::string& email, const std::string& password) {
    if (!m_context.backend) {
        return;
    }
    m_signInFailed.store(false, std::memory_order_release);
    m_signingIn.store(true, std::memory_order_release);
    m_context.backend->Auth()
        .CreateUserWithEmailAndPasswordAsync(email, password)
        .ContinueWith(m_context.lifetime.Wrap([this, email, password](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("account creation was cancelled");
                m_loginError = CanceledCreation;
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("account creation failed: {}", task.Error());
                m_loginError = CreationFailureMessage(task);
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                m_data.email = email;
                m_password = password;
                OnSignedIn(task.Result().userId, true);
                // Assigned after the hook has run, so the hook must learn of a new account from
                // its argument, not from IsNewAccount.
                m_newAccount = true;
                m_signInFailed.store(false, std::memory_order_release);
                m_context.signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
}

void ProfileSession::SaveCredentials(bool onlyLocal) {
    if (online::CredentialStore* store = Credentials()) {
        store->Set("email", m_data.email);
        store->Set("pass", m_password);
    } else {
        spdlog::error("no credential store: the sign-in is not kept on this device");
    }
    // With nothing to write into the account, the flag is raised at once. It means that this step
    // is over, not that a store accepted the credentials: it is raised even when no store could be
    // opened.
    if (onlyLocal || m_context.userId.empty() || !m_context.usersRef.IsValid()) {
        m_credentialsSaved.store(true, std::memory_order_release);
        return;
    }
    // Whatever the write's outcome, start-up goes on once it has finished.
    m_context.OwnNode()
        .Child("email")
        .SetValueAsync(m_data.email)
        .ContinueWith(m_context.lifetime.Wrap([this](const online::Task<online::Unit>& task) {
            if (task.IsFaulted()) {
                spdlog::error("saving the e-mail into the account failed: {}", task.Error());
            }
            m_credentialsSaved.store(true, std::memory_order_release);
        }));
}

// ---- the device's credential store ----

online::CredentialStore* ProfileSession::Credentials() {
    // Opened on first use and then kept; a store given through UseCredentialStore takes
    // precedence. Without a running engine the result is null and nothing is remembered, so a
    // later call tries again.
    if (!m_credentials) {
        engine::Engine* running = engine::Engine::Current();
        if (running == nullptr) {
            return nullptr;
        }
        m_credentials = device::OpenCredentialStore(running->Config().dataDir);
    }
    return m_credentials.get();
}

// ---- the login-failure watch ----

void ProfileSession::BeginSignInAttempt() {
    // Cleared before the new watch starts, which would otherwise wake at once on the previous
    // attempt's failure. The old watch is stopped so that one failure is not reported twice.
    m_signInFailed.store(false, std::memory_order_release);
    if (m_loginFailWatch) {
        m_host.StopCoroutine(m_loginFailWatch);
    }
    m_loginFailWatch = m_host.StartCoroutine(WaitForLoginFail());
}

engine::Coroutine ProfileSession::WaitForLoginFail() {
    co_await engine::WaitUntil([this] { return SignInFailed(); });
    // m_loginError is complete here because the continuations write it before raising the flag
    // this coroutine waited for.
    m_context.ShowMessage(LoginErrorTitle, m_loginError);
    if (m_closeGameOnError) {
        // The message stays up for 3 seconds before the game closes, and no retry is offered on
        // this path.
        co_await CloseGameAfter(CloseDelaySeconds);
    } else {
        Run(m_hooks.retryLogin);
    }
}

engine::Coroutine ProfileSession::CloseGameAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    m_context.CloseGame();
}
