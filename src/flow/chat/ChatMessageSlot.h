#pragma once
// One chat message as a row of the chat screen, or as the chat bar on the
// hub: "[name]: text" with the name in green, and a button laid over the
// name that opens the author's player card.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "profile/records/ChatInfo.h"

class ChatMessageSlot : public engine::Component {
public:
    // The button's width spans 10 characters of the name at scale 1; it is
    // pivoted at its centre, so it sits 128 units right of its anchor.
    static constexpr float AuthorButtonHalfWidth = 128.0f;
    // A row of the chat's list is one line high, or its wrapped lines and a
    // margin above and below them.
    static constexpr float OneLineRowHeight = 40.0f;
    static constexpr float RowPadding = 12.0f;

    engine::Handle<engine::GameObject> m_buttonTransform;  // the author button
    engine::Handle<engine::Text> m_text;                   // null: the text on this object

    // None: an empty slot. `interactableAuthorBtn`: the author button may open the card.
    void SetMessage(const std::optional<ChatMessage>& msg, bool interactableAuthorBtn);
    void ShowAuthorInfo();
    const std::optional<ChatMessage>& Message() const { return m_message; }

    // "[<color=#00ff00>name</color>]: text", with the name and the text shown as typed.
    static std::string MessageText(const ChatMessage& msg);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Text* TextWidget();
    engine::Button* AuthorButton() const;
    void FitRowToText(const engine::Text& text);
    engine::Coroutine WaitForAuthorCard();

    std::optional<ChatMessage> m_message;
};
