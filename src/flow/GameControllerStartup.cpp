// The controller's first frame, which starts the start-up sequence
// (StartupFlow), and the notice a repaired save leaves for the player.

#include "flow/GameController.h"

void GameController::Start() {
    Battle().Start();
    m_startup.Start();
}

void GameController::ShowNotice(const std::string& message) {
    // The information popup, not the dialog: a dialog raised later (the first
    // fight's) takes the dialog's place, and the notice stays to be read.
    ShowMessage("Saved data repaired", message);
}
