/*
 * Fills one chat line from a message and opens its author's card. SetMessage keeps the message,
 * writes the marked-up text, fits the row's height to it and lays the button over the name.
 * ShowAuthorInfo later asks the profile for the author id kept with that message, and leaves
 * WaitForAuthorCard to open the card once it has loaded.
 */
#include "flow/chat/ChatMessageSlot.h"

#include <algorithm>

#include "flow/GameController.h"
#include "platform/engine/ColorUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrontEnd.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "profile/PlayerProfile.h"

void ChatMessageSlot::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_buttonTransform", m_buttonTransform);
    v.Field("m_text", m_text);
}

std::string ChatMessageSlot::MessageText(const ChatMessage& msg) {
    // Names and texts are what players typed: tags in them stay literal.
    return "[<color=#00ff00>" + engine::EscapeRichText(msg.messageAuthor) +
           "</color>]: " + engine::EscapeRichText(msg.messageText);
}

engine::Text* ChatMessageSlot::TextWidget() {
    return m_text ? m_text.Get() : GetComponent<engine::Text>();
}

engine::Button* ChatMessageSlot::AuthorButton() const {
    engine::GameObject* button = m_buttonTransform.Get();
    return button != nullptr ? button->GetComponent<engine::Button>() : nullptr;
}

void ChatMessageSlot::SetMessage(const std::optional<ChatMessage>& msg, bool interactableAuthorBtn) {
    engine::Text* text = TextWidget();
    if (!msg) {
        if (text != nullptr) {
            text->text.clear();
        }
        return;
    }
    m_message = msg;
    if (text != nullptr) {
        text->text = MessageText(*msg);
        // Measures the text just assigned, so it has to come after the assignment.
        FitRowToText(*text);
    }
    if (engine::GameObject* button = m_buttonTransform.Get()) {
        // A name of 5 characters gives scale 0.5 and puts the button's centre at x = 0.5 * 128 =
        // 64, so its left edge stays at the anchor while its width follows the name.
        const float scaleX = static_cast<float>(engine::Utf8Length(msg->messageAuthor)) / 10.0f;
        button->GetTransform().SetLocalScale(glm::vec3(scaleX, 1.0f, 1.0f));
        if (auto* rect = button->GetComponent<engine::RectTransform>()) {
            rect->anchoredPosition = glm::vec2(scaleX * AuthorButtonHalfWidth, 0.0f);
        }
    }
    if (engine::Button* button = AuthorButton()) {
        // Without an author id there is no card to ask for.
        button->interactable = interactableAuthorBtn && !msg->authorID.empty();
    }
}

void ChatMessageSlot::FitRowToText(const engine::Text& text) {
    // A row of the chat's list wraps a long message onto more lines and grows
    // to hold them; the chat bar keeps its one line, clipped at its edge.
    auto* row = GetComponent<engine::LayoutElement>();
    auto* rect = GetComponent<engine::RectTransform>();
    engine::Engine* engine = engine::Engine::Current();
    if (row == nullptr || rect == nullptr || !text.wrap || engine == nullptr) {
        return;
    }
    // The colour tags take no room on screen, so they are stripped before measuring.
    const glm::vec2 size =
        engine->GetFrontEnd().MeasureWrappedText(engine::StripColorTags(text.text), text.fontSize, rect->sizeDelta.x);
    // A text 20 high gives 32 and is raised to 40; one 60 high gives 72.
    row->preferredHeight = std::max(OneLineRowHeight, size.y + RowPadding);
}

void ChatMessageSlot::ShowAuthorInfo() {
    PlayerProfile* profile = PlayerProfile::instance.Get();
    if (!m_message || profile == nullptr) {
        return;
    }
    // Stays off until the card has loaded, so that another tap doesn't start a second wait.
    if (engine::Button* button = AuthorButton()) {
        button->interactable = false;
    }
    profile->GetPlayerInfo(m_message->authorID);
    StartCoroutine(WaitForAuthorCard());
}

engine::Coroutine ChatMessageSlot::WaitForAuthorCard() {
    co_await engine::WaitUntil([] {
        const PlayerProfile* profile = PlayerProfile::instance.Get();
        return profile != nullptr && profile->IsPlayerInfoLoaded();
    });
    // The game and the profile are looked up again here, since either may be gone after the wait.
    if (GameController* game = GameController::instance) {
        if (PlayerProfile* profile = PlayerProfile::instance.Get()) {
            game->OpenPlayerInfo(profile->CurrPlayerInfo());
        }
    }
    if (engine::Button* button = AuthorButton()) {
        button->interactable = true;
    }
}
