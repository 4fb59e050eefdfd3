#pragma once
// Registers every component type and operation of the game scene: the game
// flow's (with the battle rules' and the profile's), the hub's and the
// screens'. Tools that load the scene (the simulator, the content checker)
// call it as the client does.

void RegisterGameTypes();
