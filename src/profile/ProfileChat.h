#pragma once
// The global chat as this game sees it: the "chat" record read once and
// watched, the messages shown, and sending a message under the player's
// name as a conditional write over the record as last read.
//
// Threads: the one-time read completes on a worker and the watch delivers on
// the main thread, so the chat and its stored JSON are swapped whole through
// atomic shared pointers, and `m_chatLoaded` is published after them. Sends
// start on the main thread; their retries run in the write's continuation.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/online/Backend.h"
#include "profile/ProfileContext.h"
#include "profile/ProfileData.h"
#include "profile/records/ChatInfo.h"

class ProfileChat {
public:
    ProfileChat(ProfileContext& context, const ProfileData& data) : m_context(context), m_data(data) {}
    ProfileChat(const ProfileChat&) = delete;
    ProfileChat& operator=(const ProfileChat&) = delete;

    // Takes the "chat" node under `root`, watches it and reads it once.
    void Open(const online::DatabaseReference& root);
    void StopWatching();
    void ReloadChat();
    void RefreshChat(const online::DataSnapshot& snapshot);
    void HandleChatValueChanged(const online::ValueChangedEventArgs& args);
    // Called on the main thread after every chat change.
    void SetChatChangedCallback(std::function<void()> callback) { m_chatChanged = std::move(callback); }
    bool IsChatLoaded() const { return m_chatLoaded.load(std::memory_order_acquire); }
    // The chat as last read, oldest first.
    std::vector<ChatMessage> ChatMessages() const;

    // Appends a message under the own name (dropping the oldest at 21) and sends the chat.
    void SendChatMessage(const std::string& msg);
    void SendChatData();

private:
    // The chat as `expected` (its stored JSON) with the own message appended; retried on a change.
    void SendChatMessageOver(const std::string& expected, ChatMessage message, int attempt);

    ProfileContext& m_context;
    const ProfileData& m_data;
    online::DatabaseReference m_chatRef;
    online::ListenerId m_chatWatch = 0;
    std::function<void()> m_chatChanged;
    std::atomic<std::shared_ptr<const ChatInfo>> m_chatInfo{std::make_shared<const ChatInfo>()};
    // The "chat" record's JSON as last read: what a send expects to replace.
    std::atomic<std::shared_ptr<const std::string>> m_chatStoredJson{std::make_shared<const std::string>()};
    std::vector<ChatMessage> m_pendingChatMessages;  // main thread
    std::atomic<bool> m_chatLoaded{false};
};
