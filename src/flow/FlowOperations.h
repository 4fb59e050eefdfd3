#pragma once
// Registers the game flow's operations (the game controller's, the profile's
// login buttons, the dialog's and popups') under the names content uses.

void RegisterFlowOperations();
