#include "hub/HubTapTarget.h"

#include "flow/GameController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/UiSystem.h"

void HubTapTarget::Update() {
    GameController* game = GameController::instance;
    if (game == nullptr) {
        return;
    }
    // A tap is the ship's only when it went down and came up with no screen
    // shown and off the UI: the release of a button that opens a screen (or
    // closes one) never reaches the furniture behind it.
    const auto onShip = [game] { return !engine::EventSystem::IsPointerOverUI() && !game->IsAnyPopupOpened(); };
    if (engine::Input::GetPointerDown()) {
        m_pressOnShip = onShip();
    }
    if (!engine::Input::GetPointerUp()) {
        return;
    }
    const bool tapOnShip = m_pressOnShip && onShip();
    m_pressOnShip = false;
    if (!tapOnShip) {
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
    if (!engine::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(), DefaultRaycastLayers)) {
        return;
    }
    if (IsOwnHit(hit.gameObject.Get())) {
        Open(*game);
    }
}

bool HubTapTarget::IsOwnHit(const engine::GameObject* hitObject) const {
    // A grandchild's collider does not count.
    return hitObject != nullptr && (hitObject == &GetGameObject() || hitObject->Parent() == &GetGameObject());
}

void MapTable::Open(GameController& game) {
    game.OpenMap();
}

void OnboardPC::Open(GameController& game) {
    game.OpenHeroesScreen();
}

void Storage::Open(GameController& game) {
    game.OpenStorage();
}

void Workbench::Open(GameController& game) {
    game.OpenCraftScreen();
}
