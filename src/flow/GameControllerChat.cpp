// The global chat on the game's side: the chat screen with one row per
// message, the chat bar on the hub with the newest one, and sending with a
// short cooldown in real time.

#include <cmath>

#include "flow/GameController.h"
#include "flow/Shown.h"
#include "flow/chat/ChatMessageSlot.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/ScrollRect.h"
#include "profile/PlayerProfile.h"

namespace {

// Draws the chat from the profile's message list and gates sending. RefreshChat does all the
// drawing: opening the chat, sending a message and the profile's change callback set in Awake lead
// to it. It rebuilds every row from nothing, then starts a coroutine that scrolls down one frame
// later. Sending rejects text that is empty or only whitespace, then checks the cooldown that
// Update counts down.
bool IsBlank(const std::string& text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string GameController::ChatCooldownWarning(float cooldown) {
    // Rounded up, so 2.1 seconds reads as 3 and a cooldown that is still running never reads as 0.
    return "You'll be able to send next message " + std::to_string(static_cast<int>(std::ceil(cooldown))) +
           " seconds later";
}

void GameController::OpenCloseChat() {
    // One method serves both directions, so code that only wants to close the chat must first
    // check that it is shown, as CloseTopmost does.
    const bool shown = !IsShown(m_chatScreen);
    ShowScreen(m_chatScreen, shown, shown ? SoundType::UI_Popup : SoundType::UI_Button);
    if (shown) {
        RefreshChat();
    }
}

void GameController::RefreshChat() {
    for (const auto& row : m_chatSlots) {
        if (engine::GameObject* object = row.Get()) {
            Destroy(object);
        }
    }
    m_chatSlots.clear();
    ChatMessageSlot* bar = m_lastChatMessageLabel.Get();
    if (bar != nullptr) {
        // Emptied first, so that an empty message list does not leave an old message on the bar.
        bar->SetMessage(std::nullopt, false);
    }
    const PlayerProfile* profile = m_playerProfile.Get();
    if (profile == nullptr) {
        return;
    }
    engine::GameObject* content = m_chatScrollContent.Get();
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
            // Each message overwrites the one before, so the last in the list stays: A, B, C
            // leaves C. The bar is filled even when there is no prefab or content object for the
            // rows.
            bar->SetMessage(message, false);
        }
    }
    // A scroll still waiting from an earlier refresh is stopped, so quick refreshes leave only one
    // pending.
    if (m_chatScroll) {
        StopCoroutine(m_chatScroll);
    }
    m_chatScroll = StartCoroutine(ScrollChatToBottom());
}

engine::Coroutine GameController::ScrollChatToBottom() {
    // The new rows are measured by the next layout pass.
    co_await engine::NextFrame();
    engine::GameObject* content = m_chatScrollContent.Get();
    if (auto* scroll = content != nullptr ? content->GetComponentInParent<engine::ScrollRect>() : nullptr) {
        scroll->ScrollBy(glm::vec2(0.0f, -1.0e6f));
    }
}

void GameController::SendChatMessage() {
    engine::InputField* field = m_chatMessageInputField.Get();
    PlayerProfile* profile = m_playerProfile.Get();
    if (field == nullptr || profile == nullptr || IsBlank(field->GetText())) {
        return;
    }
    // Returning here leaves the typed text in the field, so the player can send it once the
    // cooldown has passed.
    if (m_currChatCooldown > 0.0f) {
        ShowMessage("Warning", ChatCooldownWarning(m_currChatCooldown));
        return;
    }
    m_currChatCooldown = m_chatShortCooldown;
    profile->SendChatMessage(field->GetText());
    RefreshChat();
    // Cleared last, because the send above still reads the text from the field.
    field->SetText("");
}
