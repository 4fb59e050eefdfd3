// The global chat: reading and watching the "chat" record, and sending to
// it. Every game rewrites the one record, so
// a send is a conditional write over the record as this game last saw it:
// when another message came first, the send starts again from the record it
// found (read, trimmed to the last 20, own message appended) until it lands.

#include <spdlog/spdlog.h>

#include "profile/ProfileChat.h"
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

// ---- opening ----

void ProfileChat::Open(const online::DatabaseReference& root) {
    m_chatRef = root.Child("chat");
    // The handler runs on the main thread.
    m_chatWatch = m_chatRef.SubscribeValueChanged(
        [this](const online::ValueChangedEventArgs& args) { HandleChatValueChanged(args); });
    ReloadChat();
}

void ProfileChat::StopWatching() {
    if (m_chatWatch != 0) {
        m_chatRef.UnsubscribeValueChanged(m_chatWatch);
        m_chatWatch = 0;
    }
}

// ---- reading ----

void ProfileChat::ReloadChat() {
    m_chatRef.GetValueAsync().ContinueWith(
        m_context.lifetime.Wrap([this](const online::Task<online::DataSnapshot>& task) {
            if (!task.IsCompletedSuccessfully()) {
                spdlog::info("the chat could not be read yet: {}", task.Error());
                m_chatLoaded.store(false, std::memory_order_release);
                return;
            }
            RefreshChat(task.Result());
            m_chatLoaded.store(true, std::memory_order_release);
        }));
}

void ProfileChat::RefreshChat(const online::DataSnapshot& snapshot) {
    auto chat = std::make_shared<ChatInfo>();
    const std::string text = snapshot.GetRawJsonValue();
    if (text.size() >= 2) {
        if (auto json = records::ParseObject(text)) {
            *chat = ChatInfoFromJson(*json);
        } else {
            spdlog::error("the chat is not a chat record; shown empty");
        }
    }
    if (!chat->messages) {
        chat->messages.emplace();
    }
    m_chatInfo.store(std::move(chat), std::memory_order_release);
    m_chatStoredJson.store(std::make_shared<const std::string>(text), std::memory_order_release);
}

void ProfileChat::HandleChatValueChanged(const online::ValueChangedEventArgs& args) {
    if (args.error) {
        spdlog::info("chat watch: {}", args.error->message);
        return;
    }
    RefreshChat(args.snapshot);
    if (m_chatChanged) {
        m_chatChanged();
    }
}

std::vector<ChatMessage> ProfileChat::ChatMessages() const {
    const std::shared_ptr<const ChatInfo> chat = m_chatInfo.load(std::memory_order_acquire);
    return chat->messages.value_or(std::vector<ChatMessage>{});
}

// ---- sending ----

void ProfileChat::SendChatMessage(const std::string& msg) {
    ChatMessage message{m_context.userId, m_data.userName, msg};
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

void ProfileChat::SendChatData() {
    for (ChatMessage& message : m_pendingChatMessages) {
        SendChatMessageOver(*m_chatStoredJson.load(std::memory_order_acquire), std::move(message), 1);
    }
    m_pendingChatMessages.clear();
}

void ProfileChat::SendChatMessageOver(const std::string& expected, ChatMessage message, int attempt) {
    ChatInfo chat = ChatFromStoredJson(expected);
    AppendMessage(chat, message);
    m_chatRef.CompareAndSetRawJsonValueAsync(expected, ToJson(chat).dump())
        .ContinueWith(m_context.lifetime.Wrap(
            [this, message = std::move(message), attempt](const online::Task<online::CompareAndSetOutcome>& task) {
                if (!task.IsCompletedSuccessfully()) {
                    spdlog::error("a chat message could not be sent: {}", task.Error());
                    return;
                }
                const online::CompareAndSetOutcome& outcome = task.Result();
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
