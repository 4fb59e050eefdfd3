/*
 * Turns the key presses of a frame into calls on the game controller. Update first drops whole
 * frames in which the battle takes no keys, then judges each press by itself, and Act maps the
 * remaining ones to an action. Skill keys go through the on-screen button, and target keys through
 * the room's enemies ordered by screen position. Nothing is remembered between frames: the current
 * target is asked of the controller each time.
 */
#include "flow/BattleKeys.h"

#include <algorithm>

#include "battle/RoomController.h"
#include "flow/GameController.h"
#include "flow/popups/DescriptionPopup.h"
#include "flow/popups/DialogPopup.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

bool IsPauseKey(engine::Key key) {
    return key == engine::Key::Space || key == engine::Key::P;
}

}  // namespace

void BattleKeys::Update() {
    const std::vector<engine::KeyPress>& keys = engine::Input::KeysDown();
    GameController* game = GameController::instance;
    if (keys.empty() || game == nullptr || !game->IsBattleStarted()) {
        return;
    }
    if (engine::Engine::Current()->GetUi().Focused() != nullptr) {
        return;  // the keys are typing
    }
    // Read once per frame, while the pause state is asked again for each press, because an earlier
    // press may have changed it. If P pauses the game, a 1 later in the same frame is dropped.
    const bool popupShown = game->Popups().IsDialogShown() || game->Popups().IsInfoShown();
    for (const engine::KeyPress& press : keys) {
        if (press.repeat || press.command) {
            continue;  // a held key acts once; Ctrl, Alt and the system key belong to other commands
        }
        // Paused, the pause screen is open: only the pause keys reach the battle.
        const bool takesInput = game->IsPaused() ? IsPauseKey(press.key) && !popupShown : !game->IsAnyPopupOpened();
        if (takesInput) {
            Act(*game, press);
        }
    }
}

void BattleKeys::Act(GameController& game, const engine::KeyPress& press) {
    switch (press.key) {
        case engine::Key::Num1:
        case engine::Key::Num2:
        case engine::Key::Num3:
        case engine::Key::Num4:
            // Relies on Num1 to Num4 being consecutive values of the enum: Num3 gives index 2.
            PressSkillButton(game, static_cast<int>(press.key) - static_cast<int>(engine::Key::Num1));
            break;
        case engine::Key::Tab:
            CycleEnemyTarget(game, press.shift);
            break;
        case engine::Key::A:
            game.SwitchAutoBattle();
            break;
        case engine::Key::S:
            game.SwitchGameSpeed();
            break;
        case engine::Key::Space:
        case engine::Key::P:
            game.PauseUnpauseGame();
            break;
        default:
            break;
    }
}

void BattleKeys::PressSkillButton(GameController& game, int index) {
    const std::vector<engine::GameObject*> buttons = game.GetSkillsButtons();
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size() || buttons[index] == nullptr) {
        return;
    }
    // As a tap on it: a hidden or dimmed button does nothing.
    if (buttons[index]->ActiveInHierarchy()) {
        if (auto* button = buttons[index]->GetComponent<engine::Button>()) {
            button->Press();
        }
    }
}

void BattleKeys::CycleEnemyTarget(GameController& game, bool backwards) {
    RoomController* room = game.CurrentRoom();
    if (room == nullptr || !room->IsPlayersTurn()) {
        return;  // aiming belongs to the player's turn, as taps do
    }
    // A copy of its own, so sorting it leaves the room's order alone.
    std::vector<HeroController*> enemies = room->EnemyHeroes();
    // Left to right as the player sees them.
    if (const engine::Camera* camera = engine::Camera::Main()) {
        // Stable, so enemies at the same screen x keep the room's order and repeated presses walk
        // through them consistently. Without a main camera the room's order is used as it is.
        std::stable_sort(enemies.begin(), enemies.end(), [camera](HeroController* a, HeroController* b) {
            return camera->WorldToScreenPoint(a->GetTransform().Position()).x <
                   camera->WorldToScreenPoint(b->GetTransform().Position()).x;
        });
    }
    if (HeroController* next = CycleTarget(enemies, game.SelectedHero(), backwards)) {
        game.SelectTarget(*next);
    }
}

HeroController* BattleKeys::CycleTarget(const std::vector<HeroController*>& enemies, const HeroController* current,
                                        bool backwards) {
    std::vector<HeroController*> standing;
    std::copy_if(enemies.begin(), enemies.end(), std::back_inserter(standing),
                 [](const HeroController* hero) { return hero != nullptr && !hero->HasFallen(); });
    if (standing.empty()) {
        return nullptr;
    }
    // The fallen and null entries are already filtered out, so a current target that has fallen,
    // or none at all, is not found and the cycle starts from an end.
    const auto at = std::find(standing.begin(), standing.end(), current);
    const auto count = static_cast<std::ptrdiff_t>(standing.size());
    if (at == standing.end()) {
        return backwards ? standing.back() : standing.front();
    }
    const std::ptrdiff_t index = at - standing.begin();
    // Going back adds count - 1 instead of subtracting 1, since % of a negative number would be
    // negative in C++. With three standing, back from index 0 gives (0 + 2) % 3 = 2, and forward
    // from 2 gives 0. A lone enemy yields itself.
    return standing[static_cast<std::size_t>((index + (backwards ? count - 1 : 1)) % count)];
}
