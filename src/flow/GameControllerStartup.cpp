// The controller's first frame, which starts the start-up sequence
// (StartupFlow), and the chat bar it hides or shows.

#include "flow/GameController.h"
#include "flow/chat/ChatMessageSlot.h"

void GameController::Start() {
    Battle().Start();
    m_startup.Start();
}

void GameController::SetChatBarShown(bool shown) {
    if (ChatMessageSlot* label = m_lastChatMessageLabel.Get()) {
        if (engine::GameObject* bar = label->GetGameObject().Parent()) {
            bar->SetActive(shown);
        }
    }
}
