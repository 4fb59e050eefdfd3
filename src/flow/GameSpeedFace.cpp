#include "flow/GameSpeedFace.h"

#include <cmath>

#include "flow/GameController.h"

std::string GameSpeedFace::SpeedText(float speed) {
    return std::to_string(static_cast<int>(std::lround(speed))) + "X";
}

void GameSpeedFace::LateUpdate() {
    const GameController* game = GameController::instance;
    engine::Text* label = m_label.Get();
    if (game == nullptr || label == nullptr) {
        return;
    }
    // Written only on a change: the text's texture is rebuilt when it changes.
    if (std::string text = SpeedText(game->BattleSpeed()); label->text != text) {
        label->text = std::move(text);
    }
}
