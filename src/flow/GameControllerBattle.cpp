// The game's every frame: the chat's cooldown, the network watch, Esc, then
// the running battle's part (BattleFlow).

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

void GameController::Update() {
    m_chat.TickCooldown(engine::Time::UnscaledDeltaTime());
    if (!m_startup.IsConnectionScreenShown() && BattleFlow::IsFirstFightDone()) {
        CheckInternetConnection();
    }
    if (engine::Input::GetBackDown()) {
        m_screens.CloseTopmost();
    }
    m_battle.Update();
}
