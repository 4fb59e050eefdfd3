// The network watch, the reconnection attempts and the re-login from the menu.

#include <spdlog/spdlog.h>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/device/Reachability.h"
#include "profile/PlayerProfile.h"

namespace {

bool NetworkReachable() {
    return device::InternetReachability() != device::NetworkReachability::NotReachable;
}

}  // namespace

void GameController::CheckInternetConnection() {
    if (!NetworkReachable()) {
        if (m_connectionWaitingCount > 0) {
            // A later loss stays where the player is, but never in a battle:
            // behind the no-connection screen it would play on and grant its
            // result unseen. Every loss in a battle abandons it.
            if (m_state == GameState::Battle) {
                GoToShip(false);
            }
            SetShown(m_noConnectionScreen, true);
        } else {
            GoToShip(false);
            SetShown(m_reconnectScreen, true);
        }
        return;
    }
    if (m_connectionWaitingCount > 0) {
        SetShown(m_screens.m_loadingScreen, false);
    }
}

void GameController::TryWaitForConnection() {
    ++m_connectionWaitingCount;
    SetShown(m_screens.m_loadingScreen, true);
    SetShown(m_reconnectScreen, false);
    // Also from the no-connection screen's retry button: the watch runs again.
    SetShown(m_noConnectionScreen, false);
    StartCoroutine(AwaitForConnection());
}

engine::Coroutine GameController::AwaitForConnection() {
    SetLoadingText("RECONNECTING TO SERVER");
    for (int attempt = 1;; ++attempt) {
        if (engine::Text* label = m_screens.m_loadingText.Get()) {
            label->text += ".";
        }
        if (NetworkReachable()) {
            SetShown(m_reconnectScreen, false);
            SetShown(m_screens.m_loadingScreen, false);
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

void GameController::Relog() {
    CloseMenu();
    StopAllCoroutines();
    if (RoomController* room = m_currRoom.Get()) {
        Destroy(&room->GetGameObject());
    }
    m_currRoom = nullptr;
    SetShown(m_skillsPanel, false);
    SetShown(m_topPanel, false);
    SetShown(m_screens.m_loadingScreen, true);
    SetLoadingText("");
    m_startupDone = false;
    if (PlayerProfile* profile = m_playerProfile.Get()) {
        profile->Logout();
        profile->OpenLoginScreen();
    }
    StartCoroutine(WaitForSignIn(true));
}
