/*
 * Fills the engine's type registry in one pass: battle types, profile types, the flow's own
 * components, then operations and options types.
 */
#include "flow/FlowTypes.h"

#include <mutex>

#include "battle/BattleTypes.h"
#include "flow/BattleKeys.h"
#include "flow/FlowOperations.h"
#include "flow/GameController.h"
#include "flow/GameSpeedFace.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "flow/popups/PrintingText.h"
#include "flow/settings/OptionsController.h"
#include "platform/engine/Registry.h"
#include "profile/PlayerProfile.h"

void RegisterFlowTypes() {
    // Sits outside the once guard, so it runs on every call and must tolerate repeats itself.
    RegisterBattleTypes();
    static std::once_flag once;
    // Concurrent callers wait until the first finishes; if it throws, the next call runs the whole
    // list again.
    std::call_once(once, [] {
        RegisterProfileTypes();
        engine::TypeRegistry& r = engine::TypeRegistry::Instance();
        // Content refers to these strings, so renaming a class must leave its string unchanged.
        r.RegisterComponent<GameController>("GameController");
        r.RegisterComponent<DialogPopup>("DialogPopup");
        r.RegisterComponent<PrintingText>("PrintingText");
        r.RegisterComponent<DescriptionPopup>("DescriptionPopup");
        r.RegisterComponent<ItemDescriptionPopup>("ItemDescriptionPopup");
        r.RegisterComponent<ChatMessageSlot>("ChatMessageSlot");
        r.RegisterComponent<BattleKeys>("BattleKeys");
        r.RegisterComponent<GameSpeedFace>("GameSpeedFace");
        RegisterFlowOperations();
        RegisterOptionsTypes();
    });
}
