#include "flow/FlowTypes.h"

#include <mutex>

#include "battle/BattleTypes.h"
#include "flow/GameController.h"
#include "platform/engine/Registry.h"

void RegisterFlowTypes() {
    RegisterBattleTypes();
    static std::once_flag once;
    std::call_once(once, [] { engine::TypeRegistry::Instance().RegisterComponent<GameController>("GameController"); });
}
