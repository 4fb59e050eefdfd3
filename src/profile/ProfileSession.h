#pragma once
// The player's session with the online services: signing in (the game
// service, e-mail and password, account creation, the credentials kept on
// the device, the watch that reports a failed attempt), the presence claim
// with its heartbeat and its on-disconnect write, the refusal of an account
// that another device holds ("already logged in"), the login-time watch
// with the login streak and daily reward claims, and signing out again.
//
// Threads: the sign-in's continuations (workers) assign the account fields
// and then publish `signedIn` / `signInFailed` and clear `signingIn`; the
// main thread polls those flags (acquire loads) before it reads the fields.
// The login-time watch delivers on the main thread; its delivery count and
// the coroutines are main-thread state.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/online/Backend.h"
#include "platform/online/CredentialStore.h"
#include "profile/ProfileContext.h"
#include "profile/ProfileData.h"
#include "profile/ProfileStorage.h"

// What the session tells the rest of the profile; an empty hook is skipped.
struct ProfileSessionHooks {
    // A sign-in succeeded (on a worker); true when it created the account.
    std::function<void(bool created)> signedIn;
    // The game service signed in and gave its authorization code (on a worker).
    std::function<void()> gameServiceConnected;
    // A failed attempt was shown and the player may try again.
    std::function<void()> retryLogin;
    // The account went online (main thread).
    std::function<void()> wentOnline;
    // The account was given up for a re-login (main thread).
    std::function<void()> loggedOut;
};

class ProfileSession {
public:
    static constexpr const char* AlreadyLoggedInMessage =
        "Someone is already logged in your account. Game will be closed.";
    static constexpr const char* LoginErrorTitle = "Login error";

    // `host` runs the session's timed sequences (the profile component).
    ProfileSession(ProfileContext& context, ProfileData& data, ProfileStorage& storage, engine::Component& host)
        : m_context(context), m_data(data), m_storage(storage), m_host(host) {}
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    void SetHooks(ProfileSessionHooks hooks) { m_hooks = std::move(hooks); }
    void UseCredentialStore(std::unique_ptr<online::CredentialStore> store) { m_credentials = std::move(store); }
    // At start-up: this device's id (unless one was set) and the presence timings.
    void Start();

    // ---- sign-in ----
    void InitGP();
    bool TrySignIn();
    void SignInGP();
    void SignIn(const std::string& email, const std::string& password);
    void CreateAccount(const std::string& email, const std::string& password);
    // The login screen's buttons: an attempt with these texts, unless one is under way.
    void SignInFromScreen(const std::string& email, const std::string& password);
    void SignUpFromScreen(const std::string& email, const std::string& password);
    void SaveCredentials(bool onlyLocal);
    // The login screen is open again: no attempt is under way.
    void EndSigningIn() { m_signingIn.store(false, std::memory_order_release); }

    // ---- presence ----
    void SetOnline();
    void Logout();
    void SignOut();
    void Pause(bool paused);
    // The application quits: the account goes off line and signs out.
    void Quit();
    // The load's account check: a stored claim of another device that is
    // still fresh refuses this one, and the game closes after saying so.
    bool RefuseClaimedAccount(const online::DataSnapshot& stored);

    // ---- retention ----
    void UpdateLoginTime();
    void StopLoginTimeWatch();
    bool IsLoginBeingRecorded() const { return m_loginTimeDeliveries >= 0 && m_loginTimeDeliveries < 2; }
    void CheckRetention(const online::ValueChangedEventArgs& args);
    static std::tm UnixTimeStampToDateTime(std::int64_t unixTimeStamp);
    void DailyRewardClaimed(int dayNumber);
    void ResetDailyRewards();

    // ---- account and flags ----
    const std::string& DeviceId() const { return m_deviceId; }
    void SetDeviceId(std::string deviceId) { m_deviceId = std::move(deviceId); }
    const std::string& LoginError() const { return m_loginError; }
    const std::string& AuthCode() const { return m_authCode; }
    bool IsSigningIn() const { return m_signingIn.load(std::memory_order_acquire); }
    bool SignInFailed() const { return m_signInFailed.load(std::memory_order_acquire); }
    bool IsNewAccount() const { return m_newAccount; }
    bool CloseGameOnError() const { return m_closeGameOnError; }
    bool IsGooglePlayConnected() const { return m_googlePlayConnected.load(std::memory_order_acquire); }
    bool AreCredentialsSaved() const { return m_credentialsSaved.load(std::memory_order_acquire); }
    bool IsRetentionDataLoaded() const { return m_retentionDataLoaded.load(std::memory_order_acquire); }

private:
    bool ClaimedByAnotherDevice(const online::DataSnapshot& stored) const;
    // Clears the failure, restarts the login-failure watch and marks an attempt under way.
    void BeginSignInAttempt();
    void OnSignedIn(const std::string& userId, bool created);
    engine::Coroutine WaitForLoginFail();
    engine::Coroutine CloseGameAfter(float seconds);
    engine::Coroutine PresenceHeartbeat(float period);
    void WriteHeartbeat() const;
    online::CredentialStore* Credentials();
    static void Run(const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    }

    ProfileContext& m_context;
    ProfileData& m_data;
    ProfileStorage& m_storage;
    engine::Component& m_host;
    ProfileSessionHooks m_hooks;
    std::unique_ptr<online::CredentialStore> m_credentials;

    // The account, assigned by the sign-in's continuations before their flags.
    std::string m_password;
    std::string m_deviceId;
    std::string m_loginError;
    std::string m_authCode;
    bool m_newAccount = false;
    bool m_closeGameOnError = false;

    // The login-time watch (main thread). Deliveries: the stored previous
    // login, then this login's own (-1: no login under way).
    online::DatabaseReference m_loginTimeRef;
    online::ListenerId m_loginTimeWatch = 0;
    int m_loginTimeDeliveries = -1;

    // Timed sequences and presence (main thread): SetOnline done (until
    // Logout), and the application paused.
    engine::CoroutineHandle m_loginFailWatch;
    engine::CoroutineHandle m_heartbeat;
    bool m_online = false;
    bool m_paused = false;
    std::int64_t m_presenceTimeoutMs = 90'000;
    float m_presenceHeartbeatSeconds = 30.0f;

    // Flags, published last.
    std::atomic<bool> m_signingIn{false};
    std::atomic<bool> m_signInFailed{false};
    std::atomic<bool> m_googlePlayConnected{false};
    std::atomic<bool> m_credentialsSaved{false};
    std::atomic<bool> m_retentionDataLoaded{false};
};
