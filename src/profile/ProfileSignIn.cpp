// Signing in: the game service, the stored e-mail credentials, the login
// screen with account creation, the credentials kept on the device, and the
// watch that reports a failed attempt.

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "profile/PlayerProfile.h"

namespace {
constexpr const char* CanceledSignIn = "Logging in was canceled.";
constexpr const char* CanceledCreation = "Account creation was canceled.";
constexpr const char* EmailTaken = "Account with this email already exists";
constexpr const char* CreationFailed = "The account could not be created. Please try again later.";
constexpr float CloseDelaySeconds = 3.0f;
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

void PlayerProfile::InitGP() {
    if (!m_backend) {
        m_googlePlayConnected.store(false, std::memory_order_release);
        return;
    }
    std::shared_ptr<online::Backend> backend = m_backend;
    backend->Games().AuthenticateLocalUserAsync().ContinueWith(
        m_lifetime.Wrap([this, backend](const online::Task<online::LocalPlayer>& signedIn) {
            if (!signedIn.IsCompletedSuccessfully()) {
                spdlog::error("the game service did not sign in: {}", signedIn.Error());
                m_googlePlayConnected.store(false, std::memory_order_release);
                return;
            }
            backend->Games().GetServerAuthCodeAsync().ContinueWith(
                m_lifetime.Wrap([this](const online::Task<std::string>& code) {
                    if (!code.IsCompletedSuccessfully()) {
                        spdlog::error("the game service gave no server authorization code: {}", code.Error());
                        m_googlePlayConnected.store(false, std::memory_order_release);
                        return;
                    }
                    authCode = code.Result();
                    m_googlePlayConnected.store(true, std::memory_order_release);
                    LoadAchievementStates();
                }));
        }));
}

void PlayerProfile::SignInGP() {
    if (!m_backend) {
        return;
    }
    BeginSignInAttempt();
    m_backend->Auth()
        .SignInWithCredentialAsync(online::Credential::FromServerAuthCode(authCode))
        .ContinueWith(m_lifetime.Wrap([this](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("signing in with the game service was cancelled");
                m_loginError = CanceledSignIn;
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("signing in with the game service failed: {}", task.Error());
                m_loginError = task.Error();
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                OnSignedIn(task.Result().userId);
                m_signInFailed.store(false, std::memory_order_release);
                m_newAccount = false;
                m_signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
}

// ---- e-mail ----

bool PlayerProfile::TrySignIn() {
    online::CredentialStore* store = Credentials();
    m_email = store ? store->Get("email").value_or("") : "";
    m_password = store ? store->Get("pass").value_or("") : "";
    const bool firstFightOnDevice = engine::PlayerPrefs::GetInt("firstFightDone") == 1;
    m_firstFightDone = firstFightOnDevice;
    if (m_email.size() < StoredEmailMinimum || !firstFightOnDevice) {
        return false;
    }
    BeginSignInAttempt();
    SignIn(m_email, m_password);
    return true;
}

void PlayerProfile::OnSignedIn(const std::string& userId) {
    m_userId = userId;
    LoginEvent();
}

void PlayerProfile::SignIn(const std::string& email, const std::string& password) {
    if (!m_backend) {
        return;
    }
    m_signInFailed.store(false, std::memory_order_release);
    m_signingIn.store(true, std::memory_order_release);
    m_backend->Auth()
        .SignInWithEmailAndPasswordAsync(email, password)
        .ContinueWith(m_lifetime.Wrap([this, email, password](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("signing in was cancelled");
                m_loginError = CanceledSignIn;
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("signing in failed: {}", task.Error());
                m_loginError = task.Error();
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                m_email = email;
                m_password = password;
                OnSignedIn(task.Result().userId);
                m_newAccount = false;
                m_signInFailed.store(false, std::memory_order_release);
                m_signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
}

void PlayerProfile::SignIn() {
    if (IsSigningIn()) {
        return;
    }
    const std::string email = m_loginField ? m_loginField->GetText() : "";
    const std::string password = m_passField ? m_passField->GetText() : "";
    BeginSignInAttempt();
    SignIn(email, password);
}

void PlayerProfile::SignUp() {
    if (IsSigningIn()) {
        return;
    }
    const std::string email = m_loginField ? m_loginField->GetText() : "";
    const std::string password = m_passField ? m_passField->GetText() : "";
    BeginSignInAttempt();
    CreateAccount(email, password);
}

void PlayerProfile::CreateAccount(const std::string& email, const std::string& password) {
    if (!m_backend) {
        return;
    }
    m_signInFailed.store(false, std::memory_order_release);
    m_signingIn.store(true, std::memory_order_release);
    m_backend->Auth()
        .CreateUserWithEmailAndPasswordAsync(email, password)
        .ContinueWith(m_lifetime.Wrap([this, email, password](const online::Task<online::AuthResult>& task) {
            if (task.IsCanceled()) {
                spdlog::error("account creation was cancelled");
                m_loginError = CanceledCreation;
                m_signInFailed.store(true, std::memory_order_release);
            } else if (task.IsFaulted()) {
                spdlog::error("account creation failed: {}", task.Error());
                m_loginError = CreationFailureMessage(task);
                m_signInFailed.store(true, std::memory_order_release);
            } else {
                m_email = email;
                m_password = password;
                m_userId = task.Result().userId;
                AuthorizeEvent();
                m_newAccount = true;
                m_signInFailed.store(false, std::memory_order_release);
                m_signedIn.store(true, std::memory_order_release);
            }
            m_signingIn.store(false, std::memory_order_release);
        }));
}

void PlayerProfile::SaveCredentials(bool onlyLocal) {
    if (online::CredentialStore* store = Credentials()) {
        store->Set("email", m_email);
        store->Set("pass", m_password);
    } else {
        spdlog::error("no credential store: the sign-in is not kept on this device");
    }
    if (onlyLocal || m_userId.empty() || !m_usersRef.IsValid()) {
        m_credentialsSaved.store(true, std::memory_order_release);
        return;
    }
    // Whatever the write's outcome, start-up goes on once it has finished.
    OwnNode().Child("email").SetValueAsync(m_email).ContinueWith(
        m_lifetime.Wrap([this](const online::Task<online::Unit>& task) {
            if (task.IsFaulted()) {
                spdlog::error("saving the e-mail into the account failed: {}", task.Error());
            }
            m_credentialsSaved.store(true, std::memory_order_release);
        }));
}

// ---- the login screen ----

void PlayerProfile::OpenLoginScreen() {
    m_signingIn.store(false, std::memory_order_release);
    if (engine::GameObject* screen = m_loginScreen.Get()) {
        screen->SetActive(true);
    }
}

void PlayerProfile::CloseLoginScreen() {
    if (engine::GameObject* screen = m_loginScreen.Get()) {
        screen->SetActive(false);
    }
}

// ---- the login-failure watch ----

void PlayerProfile::BeginSignInAttempt() {
    m_signInFailed.store(false, std::memory_order_release);
    if (m_loginFailWatch) {
        StopCoroutine(m_loginFailWatch);
    }
    m_loginFailWatch = StartCoroutine(WaitForLoginFail());
}

engine::Coroutine PlayerProfile::WaitForLoginFail() {
    co_await engine::WaitUntil([this] { return SignInFailed(); });
    ShowMessage(LoginErrorTitle, m_loginError);
    if (m_closeGameOnError) {
        co_await CloseGameAfter(CloseDelaySeconds);
    } else {
        OpenLoginScreen();
    }
}

engine::Coroutine PlayerProfile::CloseGameAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    CloseGame();
}
