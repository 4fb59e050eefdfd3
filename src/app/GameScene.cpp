#include "app/GameScene.h"

#include "flow/FlowTypes.h"
#include "flow/GameController.h"
#include "hub/HubTypes.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "screens/ScreenTypes.h"

namespace app {

bool LoadGameScene() {
    RegisterFlowTypes();
    RegisterHubTypes();
    RegisterScreenTypes();
    const engine::Handle<engine::GameObject> scene = engine::Resources::Load<engine::GameObject>("Prefabs/Scenes/Game");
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
