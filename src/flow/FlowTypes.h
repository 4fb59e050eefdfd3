#pragma once
// Registers the game flow's component types (and the battle rules' types
// they use) under their names in content files. Safe to call more than once.

void RegisterFlowTypes();
