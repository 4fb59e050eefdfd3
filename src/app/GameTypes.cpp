/*
 * Registers the scene's types by calling the flow, hub and screen modules in turn.
 */
#include "app/GameTypes.h"

#include "flow/FlowTypes.h"
#include "hub/HubTypes.h"
#include "screens/ScreenTypes.h"

void RegisterGameTypes() {
    RegisterFlowTypes();
    RegisterHubTypes();
    RegisterScreenTypes();
}
