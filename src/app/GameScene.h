#pragma once
// Loads the one game scene: the game controller, the profile, the sound
// player, the hub and every screen, from "Prefabs/Scenes/Game".

namespace app {

// Registers the game's component types and instantiates the scene. False
// (and logged by the loader) when the scene cannot be loaded.
bool LoadGameScene();

// The game controller's state by name ("HomeScreen", "Battle", ...).
const char* GameStateName();

}  // namespace app
