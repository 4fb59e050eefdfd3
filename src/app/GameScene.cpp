/*
 * Brings the game scene into the running engine and reports the controller's state as text, which
 * is "None" until a controller exists.
 */
#include "app/GameScene.h"

#include "app/GameTypes.h"
#include "flow/GameController.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"

namespace app {

// The types are registered before the template is loaded, so that its components can be resolved.
// False covers both a template that did not load and one that could not be instantiated.
bool LoadGameScene() {
    RegisterGameTypes();
    const engine::Handle<engine::GameObject> scene =
        engine::Resources::Load<engine::GameObject>(std::string(GameController::GameScenePath));
    if (!scene) {
        return false;
    }
    return static_cast<bool>(engine::Instantiate(scene.Get()));
}

const char* GameStateName() {
    const GameController* game = GameController::instance;
    if (game == nullptr) {
        return "None";
    }
    // There is no default case, so compilers that check enum switches can point out a newly added
    // state.
    switch (game->State()) {
        case GameController::GameState::HomeScreen:
            return "HomeScreen";
        case GameController::GameState::Transition:
            return "Transition";
        case GameController::GameState::Battle:
            return "Battle";
        case GameController::GameState::Results:
            return "Results";
        case GameController::GameState::Dialog:
            return "Dialog";
    }
    return "None";
}

}  // namespace app
