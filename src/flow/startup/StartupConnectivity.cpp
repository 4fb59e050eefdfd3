// The network watch, the reconnection attempts and the re-login from the menu.

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/startup/StartupFlow.h"
#include "platform/device/Reachability.h"
#include "platform/engine/Time.h"
#include "profile/PlayerProfile.h"

namespace {

bool NetworkReachable() {
    return device::InternetReachability() != device::NetworkReachability::NotReachable;
}

}  // namespace

bool StartupFlow::IsConnectionScreenShown() const {
    return IsShown(m_reconnectScreen) || IsShown(m_noConnectionScreen);
}

bool StartupFlow::IsAnyScreenShown() const {
    return IsShown(m_userNameScreen) || IsConnectionScreenShown() || IsShown(m_startupErrorScreen);
}

void StartupFlow::CheckInternetConnection() {
    if (!NetworkReachable()) {
        if (m_connectionWaitingCount > 0) {
            // A later loss stays where the player is, but never in a battle:
            // behind the no-connection screen it would play on and grant its
            // result unseen. Every loss in a battle abandons it.
            if (m_game.State() == GameController::GameState::Battle) {
                m_game.GoToShip(false);
            }
            SetShown(m_noConnectionScreen, true);
        } else {
            m_game.GoToShip(false);
            SetShown(m_reconnectScreen, true);
        }
        return;
    }
    if (m_connectionWaitingCount > 0) {
        SetShown(m_game.Screens().m_loadingScreen, false);
    }
}

void StartupFlow::TryWaitForConnection() {
    ++m_connectionWaitingCount;
    SetShown(m_game.Screens().m_loadingScreen, true);
    SetShown(m_reconnectScreen, false);
    // Also from the no-connection screen's retry button: the watch runs again.
    SetShown(m_noConnectionScreen, false);
    m_game.StartCoroutine(AwaitForConnection());
}

engine::Coroutine StartupFlow::AwaitForConnection() {
    m_game.SetLoadingText("RECONNECTING TO SERVER");
    for (int attempt = 1;; ++attempt) {
        if (engine::Text* label = m_game.Screens().m_loadingText.Get()) {
            label->text += ".";
        }
        if (NetworkReachable()) {
            SetShown(m_reconnectScreen, false);
            SetShown(m_game.Screens().m_loadingScreen, false);
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(0.5f);
        if (attempt >= 3) {
            SetShown(m_reconnectScreen, false);
            SetShown(m_noConnectionScreen, true);
            co_return;
        }
    }
}

void StartupFlow::Relog() {
    m_game.CloseMenu();
    m_game.StopAllCoroutines();
    m_game.Battle().DiscardRoom();
    SetShown(m_game.Battle().m_skillsPanel, false);
    SetShown(m_game.Screens().m_topPanel, false);
    SetShown(m_game.Screens().m_loadingScreen, true);
    m_game.SetLoadingText("");
    m_startupDone = false;
    if (PlayerProfile* profile = m_game.GetPlayerProfile()) {
        profile->Logout();
        profile->OpenLoginScreen();
    }
    m_game.StartCoroutine(WaitForSignIn(true));
}
