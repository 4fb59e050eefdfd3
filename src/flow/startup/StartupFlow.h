#pragma once
// The game's way in and back: the start-up sequence behind the loading
// screen (with its step timeouts, the start-up error screen and its retry),
// the user-name screen, the network watch with its reconnect and
// no-connection screens, and the re-login from the menu. It owns those
// screens' editor fields and the sequences' state.
//
// It holds the whole GameController: start-up ends in the ship hub or the
// first fight, the re-login clears the running room, and both show and hide
// other concerns' screens; its sequences are the controller's, so the
// re-login's stop of every sequence ends them too.

#include <functional>
#include <string>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Handle.h"

class GameController;

class StartupFlow {
public:
    explicit StartupFlow(GameController& game) : m_game(game) {}
    StartupFlow(const StartupFlow&) = delete;
    StartupFlow& operator=(const StartupFlow&) = delete;

    void VisitFields(engine::FieldVisitor& v);

    // ---- start-up ----
    // Starts the whole sequence, sign-in included (the controller's first frame).
    void Start();
    // Runs again the start-up step that could not complete.
    void RetryStartup();
    // The last step: the heroes' records, the top panel, then the ship hub or the first fight.
    void GetProfileData();
    // Re-opens the online services before a retry (the client sets it).
    void SetBackendRestarter(std::function<void()> restart) { m_restartBackend = std::move(restart); }
    static constexpr float StartupStepTimeout = 20.0f;  // real seconds before a stuck step is reported
    void SetStartupStepTimeout(float seconds) { m_startupStepTimeout = seconds; }
    bool IsStartupDone() const { return m_startupDone; }

    // ---- user name ----
    void OpenUserNameScreen();
    void CheckEnteredUsername(const std::string& text);
    // Applies the typed name; a name shorter than MinUserNameLength is refused with the reason.
    void SetUserName();
    static constexpr int MinUserNameLength = 2;

    // ---- connectivity ----
    void CheckInternetConnection();
    void TryWaitForConnection();
    void Relog();
    int ConnectionWaitingCount() const { return m_connectionWaitingCount; }
    // The watch stays off while either connection screen is up.
    bool IsConnectionScreenShown() const;
    // One of its screens (user name, connection, start-up error) is up.
    bool IsAnyScreenShown() const;

    // ---- editor fields ----
    engine::Handle<engine::GameObject> m_userNameScreen;
    engine::Handle<engine::InputField> m_userNameInputField;
    engine::Handle<engine::Text> m_userNameInputPlaceholder;
    engine::Handle<engine::Button> m_nameApplyButton;
    engine::Handle<engine::GameObject> m_reconnectScreen;
    engine::Handle<engine::GameObject> m_noConnectionScreen;
    engine::Handle<engine::GameObject> m_startupErrorScreen;
    engine::Handle<engine::Text> m_startupErrorText;

private:
    engine::Coroutine AwaitForProfile(bool skipSignIn);
    engine::Coroutine WaitForSignIn(bool relog);
    engine::Coroutine AwaitStep(std::function<bool()> done, std::string what);
    void ShowStartupError(const std::string& what);
    bool IsPlayerActing() const;
    engine::Coroutine AwaitForConnection();

    GameController& m_game;
    bool m_startupDone = false;
    float m_startupStepTimeout = StartupStepTimeout;
    bool m_startupSkipSignIn = false;
    std::function<void()> m_restartBackend;
    bool m_nameRefusalBound = false;  // APPLY's refused taps reach SetUserName
    int m_connectionWaitingCount = 0;
};
