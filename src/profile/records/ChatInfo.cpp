/*
 * Converts the chat between its structs and JSON, one message at a time and in list order. An
 * absent list is written as an empty array, so it comes back as a list that is present but empty.
 */
#include "profile/records/ChatInfo.h"

#include "profile/records/LenientJson.h"

nlohmann::ordered_json ToJson(const ChatMessage& message) {
    nlohmann::ordered_json json;
    json["authorID"] = message.authorID;
    json["messageAuthor"] = message.messageAuthor;
    json["messageText"] = message.messageText;
    return json;
}

nlohmann::ordered_json ToJson(const ChatInfo& chat) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (chat.messages) {
        for (const ChatMessage& message : *chat.messages) {
            list.push_back(ToJson(message));
        }
    }
    nlohmann::ordered_json json;
    json["messages"] = std::move(list);
    return json;
}

ChatInfo ChatInfoFromJson(const nlohmann::json& json) {
    ChatInfo chat;
    if (auto entries = records::ArrayAt(json, "messages")) {
        // Set before the loop, so a stored empty array gives an empty list and not an absent one.
        chat.messages.emplace();
        for (const nlohmann::json& entry : *entries) {
            // Entries that are no objects, such as nulls, are dropped, not turned into blank
            // messages.
            if (!entry.is_object()) {
                continue;
            }
            ChatMessage message;
            records::ReadField(entry, "authorID", message.authorID);
            records::ReadField(entry, "messageAuthor", message.messageAuthor);
            records::ReadField(entry, "messageText", message.messageText);
            chat.messages->push_back(std::move(message));
        }
    }
    return chat;
}
