/*
 * Implements the non-inline helpers: a refusal message sent through the current game controller,
 * and placement and sizing of list content through its RectTransform. A missing controller,
 * RectTransform or content object makes the call do nothing.
 */
#include "screens/ScreenHelpers.h"

#include "flow/GameController.h"

#include "platform/engine/ui/RectTransform.h"

namespace screens {

void TellRefusal(const std::string& why) {
    if (GameController* game = GameController::instance) {
        game->ShowMessage("Not possible yet", why);
    }
}

void PlaceCell(engine::GameObject& cell, float x, float y) {
    if (auto* rect = cell.GetComponent<engine::RectTransform>()) {
        rect->anchorMin = glm::vec2(0.0f, 1.0f);
        rect->anchorMax = glm::vec2(0.0f, 1.0f);
        rect->anchoredPosition = glm::vec2(x, y);
    }
}

float HeroCardsHeight(std::size_t cards) {
    constexpr float Pitch = 520.0f;
    constexpr float CardHeight = 400.0f;
    constexpr float Margin = 40.0f;
    // Only the gaps between cards count as pitch, so three cards need 520 * 2 + 400 + 40 = 1480.
    // Zero is handled first because cards is unsigned and cards - 1 would wrap to a huge value.
    return cards == 0 ? 0.0f : Pitch * static_cast<float>(cards - 1) + CardHeight + Margin;
}

void SetContentHeight(engine::GameObject* content, float height) {
    if (content == nullptr) {
        return;
    }
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        rect->sizeDelta.y = height;
    }
}

void SetContentWidth(engine::GameObject* content, float width) {
    if (content == nullptr) {
        return;
    }
    if (auto* rect = content->GetComponent<engine::RectTransform>()) {
        rect->sizeDelta.x = width;
    }
}

}  // namespace screens
