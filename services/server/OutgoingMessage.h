#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/protocol/Protocol.h"

namespace services::server {

// One message on its way to a client. Most are text of their own. A watch's
// value event is a head of its own (it names the watch) around the change's
// wire text, which every watcher of that change shares, so a change fanned
// out to thousands of connections is copied into none of them.
class OutgoingMessage {
public:
    OutgoingMessage() = default;
    explicit OutgoingMessage(std::string text) : m_text(std::move(text)) {}

    // `valueText` is the watched node's wire text ("null" when absent).
    static OutgoingMessage ValueEvent(std::int64_t watch, std::shared_ptr<const std::string> valueText) {
        OutgoingMessage message;
        message.m_headSize = protocol::WriteValueEventHead(watch, message.m_head);
        message.m_value = std::move(valueText);
        return message;
    }

    // The message's text is these parts one after another.
    std::array<std::string_view, 3> Parts() const {
        if (!m_value) {
            return {m_text, {}, {}};
        }
        return {std::string_view(m_head.data(), m_headSize), *m_value, protocol::ValueEventTail};
    }
    std::size_t Size() const {
        std::size_t size = 0;
        for (std::string_view part : Parts()) {
            size += part.size();
        }
        return size;
    }

private:
    std::string m_text;                          // the whole message when there is no shared value
    std::shared_ptr<const std::string> m_value;  // shared by every watcher of one change
    protocol::ValueEventHead m_head{};
    std::size_t m_headSize = 0;
};

}  // namespace services::server
