#pragma once
// The global chat ("chat"): {"messages": [{"authorID", "messageAuthor",
// "messageText"}, ...]}, oldest first.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct ChatMessage {
    std::string authorID;
    std::string messageAuthor;
    std::string messageText;
};

struct ChatInfo {
    std::optional<std::vector<ChatMessage>> messages;
};

nlohmann::ordered_json ToJson(const ChatMessage& message);
nlohmann::ordered_json ToJson(const ChatInfo& chat);
ChatInfo ChatInfoFromJson(const nlohmann::json& json);
