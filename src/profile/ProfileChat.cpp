// Sending to the global chat. Every game rewrites the one "chat" record, so
// a send is a conditional write over the record as this game last saw it:
// when another message came first, the send starts again from the record it
// found (read, trimmed to the last 20, own message appended) until it lands.

#include <spdlog/spdlog.h>

#include "profile/PlayerProfile.h"
#include "profile/records/LenientJson.h"

namespace {

constexpr std::size_t MaxChatMessages = 21;
// Each retry follows a message that landed in between; more than this many
// in a row means something else is wrong.
constexpr int MaxChatSendAttempts = 20;

ChatInfo ChatFromStoredJson(const std::string& text) {
    ChatInfo chat;
    if (text.size() >= 2) {
        if (auto json = records::ParseObject(text)) {
            chat = ChatInfoFromJson(*json);
        }
    }
    if (!chat.messages) {
        chat.messages.emplace();
    }
    return chat;
}

// The oldest message goes when the list is full, then the new one is appended.
void AppendMessage(ChatInfo& chat, ChatMessage message) {
    std::vector<ChatMessage>& messages = *chat.messages;
    if (messages.size() >= MaxChatMessages) {
        messages.erase(messages.begin());
    }
    messages.push_back(std::move(message));
}

}  // namespace

void PlayerProfile::SendChatMessage(const std::string& msg) {
    ChatMessage message{m_userId, m_userName, msg};
    // Shown at once; the watch brings the stored record when the write lands.
    ChatInfo shown = *m_chatInfo.load(std::memory_order_acquire);
    if (!shown.messages) {
        shown.messages.emplace();
    }
    AppendMessage(shown, message);
    m_chatInfo.store(std::make_shared<const ChatInfo>(std::move(shown)), std::memory_order_release);
    m_pendingChatMessages.push_back(std::move(message));
    SendChatData();
}

void PlayerProfile::SendChatData() {
    for (ChatMessage& message : m_pendingChatMessages) {
        SendChatMessageOver(*m_chatStoredJson.load(std::memory_order_acquire), std::move(message), 1);
    }
    m_pendingChatMessages.clear();
}

void PlayerProfile::SendChatMessageOver(std::string expected, ChatMessage message, int attempt) {
    ChatInfo chat = ChatFromStoredJson(expected);
    AppendMessage(chat, message);
    m_chatRef.CompareAndSetRawJsonValueAsync(expected, ToJson(chat).dump())
        .ContinueWith(m_lifetime.Wrap(
            [this, message = std::move(message), attempt](const online::Task<online::CompareAndSetOutcome>& task) {
                if (!task.IsCompletedSuccessfully()) {
                    spdlog::error("a chat message could not be sent: {}", task.Error());
                    return;
                }
                const online::CompareAndSetOutcome outcome = task.Result();
                if (outcome.applied) {
                    return;
                }
                if (attempt >= MaxChatSendAttempts) {
                    spdlog::error("a chat message was not sent: the chat changed {} times in a row", attempt);
                    return;
                }
                SendChatMessageOver(outcome.current.GetRawJsonValue(), message, attempt + 1);
            }));
}
