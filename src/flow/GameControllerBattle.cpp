// The game's every frame: the chat's cooldown, the network watch, Esc, then
// the running battle's part (BattleFlow).

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

void GameController::Update() {
    if (m_currChatCooldown > 0.0f) {
        m_currChatCooldown -= engine::Time::UnscaledDeltaTime();
    }
    if (!m_startup.IsConnectionScreenShown() && BattleFlow::IsFirstFightDone()) {
        CheckInternetConnection();
    }
    if (engine::Input::GetBackDown()) {
        CloseTopmost();
    }
    m_battle.Update();
}
