/*
 * Shows the chat, rebuilds its rows and the last-message bar from the profile's messages, and
 * sends new ones under a cooldown. Opening the chat and sending both go through RefreshChat, which
 * replaces the rows and starts a coroutine that scrolls to the end. The cooldown runs down only
 * through TickCooldown.
 */
#include "flow/chat/ChatFlow.h"

#include <cmath>

#include "flow/ScreenSound.h"
#include "flow/chat/ChatMessageSlot.h"
#include "flow/popups/PopupFlow.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/ScrollRect.h"
#include "profile/PlayerProfile.h"

namespace {

// An empty string counts as blank too, since the loop then finds nothing to reject.
bool IsBlank(const std::string& text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return false;
        }
    }
    return true;
}

}  // namespace

void ChatFlow::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_chatScreen", m_chatScreen);
    v.Field("m_lastChatMessageLabel", m_lastChatMessageLabel);
    v.Field("m_chatMessagePrefab", m_chatMessagePrefab);
    v.Field("m_chatScrollContent", m_chatScrollContent);
    v.Field("m_chatMessageInputField", m_chatMessageInputField);
}

std::string ChatFlow::CooldownWarning(float cooldown) {
    // Rounded up, so 2.1 reads as 3 and a wait still running never reads as 0.
    return "You'll be able to send next message " + std::to_string(static_cast<int>(std::ceil(cooldown))) +
           " seconds later";
}

void ChatFlow::OpenCloseChat() {
    const bool shown = !IsShown(m_chatScreen);
    ShowScreen(m_chatScreen, shown, shown ? SoundType::UI_Popup : SoundType::UI_Button);
    if (shown) {
        RefreshChat();
    }
}

void ChatFlow::RefreshChat() {
    // A row's object may already be gone, hence the test on each handle.
    for (const auto& row : m_chatSlots) {
        if (engine::GameObject* object = row.Get()) {
            engine::Object::Destroy(object);
        }
    }
    m_chatSlots.clear();
    ChatMessageSlot* bar = m_lastChatMessageLabel.Get();
    if (bar != nullptr) {
        bar->SetMessage(std::nullopt, false);
    }
    const PlayerProfile* profile = m_profile.Get();
    if (profile == nullptr) {
        return;
    }
    engine::GameObject* content = m_chatScrollContent.Get();
    // Each message overwrites the bar, so it ends on the last one, even when rows cannot be built
    // for lack of a prefab or content object.
    for (const ChatMessage& message : profile->ChatMessages()) {
        if (content != nullptr && m_chatMessagePrefab) {
            engine::Handle<engine::GameObject> row = engine::Instantiate(m_chatMessagePrefab.Get(), content);
            if (row) {
                if (auto* slot = row->GetComponent<ChatMessageSlot>()) {
                    slot->SetMessage(message, true);
                }
                m_chatSlots.push_back(row);
            }
        }
        if (bar != nullptr) {
            bar->SetMessage(message, false);
        }
    }
    // Stops an earlier scroll, so that two quick refreshes do not leave two running.
    if (m_chatScroll) {
        m_owner.StopCoroutine(m_chatScroll);
    }
    m_chatScroll = m_owner.StartCoroutine(ScrollToBottom(m_chatScrollContent));
}

engine::Coroutine ChatFlow::ScrollToBottom(engine::Handle<engine::GameObject> content) {
    // The new rows are measured by the next layout pass.
    co_await engine::NextFrame();
    engine::GameObject* object = content.Get();
    if (auto* scroll = object != nullptr ? object->GetComponentInParent<engine::ScrollRect>() : nullptr) {
        // The step is far larger than a chat list is tall, so the height need not be worked out.
        scroll->ScrollBy(glm::vec2(0.0f, -1.0e6f));
    }
}

void ChatFlow::SendChatMessage() {
    engine::InputField* field = m_chatMessageInputField.Get();
    PlayerProfile* profile = m_profile.Get();
    if (field == nullptr || profile == nullptr || IsBlank(field->GetText())) {
        return;
    }
    // A refused message stays in the field to be sent later, and blank text returns earlier
    // without starting a cooldown.
    if (m_currChatCooldown > 0.0f) {
        m_popups.ShowMessage("Warning", CooldownWarning(m_currChatCooldown));
        return;
    }
    m_currChatCooldown = m_chatShortCooldown;
    profile->SendChatMessage(field->GetText());
    RefreshChat();
    field->SetText("");
}

void ChatFlow::SetBarShown(bool shown) {
    if (ChatMessageSlot* label = m_lastChatMessageLabel.Get()) {
        if (engine::GameObject* bar = label->GetGameObject().Parent()) {
            bar->SetActive(shown);
        }
    }
}

// Takes unscaled time, so game speed does not alter the wait. The value may end slightly below
// zero, which the tests against zero treat as finished.
void ChatFlow::TickCooldown(float unscaledDelta) {
    if (m_currChatCooldown > 0.0f) {
        m_currChatCooldown -= unscaledDelta;
    }
}
