/*
 * Decides whether a player's write to "chat" may go ahead, by comparing the proposed record with
 * the stored one and the clock with the player's last post. CheckChatWrite judges the content;
 * ChatCooldownGuard judges the timing. The guard reads the time that NoteChatSent returned for an
 * earlier write, so both must use the same path and the same integer form.
 */
#include "services/ChatGuard.h"

#include <string>
#include <vector>

namespace services {

namespace {

Status Refused(const std::string& why) {
    return Status::Error(ErrorCode::PermissionDenied, why);
}

// The messages of a chat record in order; false when they are not keyed 0..n-1.
bool MessagesOf(const NodePtr& chat, std::vector<NodePtr>& out) {
    const NodePtr messages = chat ? chat->Child("messages") : nullptr;
    if (!messages) {
        // No record or no list yet counts as zero messages, so the very first post can pass.
        return true;
    }
    if (messages->IsLeaf()) {
        return false;
    }
    for (const auto& [key, message] : messages->GetChildren()) {
        // The expected key is the count so far, so a gap fails, and the children must come in
        // numeric order: after "9" this needs "10".
        if (key != std::to_string(out.size())) {
            return false;
        }
        out.push_back(message);
    }
    return true;
}

std::string TextAt(const NodePtr& node, const char* key) {
    const NodePtr child = node ? node->Child(key) : nullptr;
    if (!child || !child->IsLeaf()) {
        return {};
    }
    const auto* text = std::get_if<std::string>(&*child->Value());
    return text != nullptr ? *text : std::string();
}

}  // namespace

Status CheckChatWrite(const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader& read) {
    if (caller.IsOperator() || path.empty() || path.front() != "chat") {
        return Status::Ok();
    }
    if (path.size() > 1) {
        return Refused("The chat is written as a whole record");
    }
    std::vector<NodePtr> before;
    std::vector<NodePtr> after;
    if (!MessagesOf(read(path), before)) {
        before.clear();  // a damaged record: any well-formed one may replace it
    }
    // Removing the chat arrives as a null value and is refused here; a record without "messages"
    // gets past this line but fails the count below.
    if (!newValue || !MessagesOf(newValue, after)) {
        return Refused("A chat write must hold the list of messages");
    }
    // One place is reserved for the new message. With 5 stored, 5 are kept and 6 must arrive; with
    // 21 stored, 20 are kept, 21 must arrive and the oldest one is dropped.
    const std::size_t kept = std::min(before.size(), MaxChatMessages - 1);
    if (after.size() != kept + 1) {
        return Refused("A chat write must add exactly one message and drop only the oldest ones over the limit");
    }
    const std::size_t dropped = before.size() - kept;
    for (std::size_t i = 0; i < kept; ++i) {
        // Shifting by the dropped count lines up the survivors: with one dropped, new message 0
        // must equal stored message 1. Comparing the JSON text covers every field of a message.
        if (NodeToJsonText(after[i]) != NodeToJsonText(before[dropped + i])) {
            return Refused("A chat write must keep the other messages as they are");
        }
    }
    const NodePtr& added = after.back();
    if (TextAt(added, "authorID") != caller.Uid()) {
        return Refused("A chat message must be the writer's own");
    }
    const NodePtr nameNode = read(Path{"users", caller.Uid(), "username"});
    const std::string name = nameNode && nameNode->IsLeaf() && std::holds_alternative<std::string>(*nameNode->Value())
                                 ? std::get<std::string>(*nameNode->Value())
                                 : std::string();
    // The empty check is needed because TextAt also gives an empty string for a missing author,
    // which would otherwise match an account without a name.
    if (name.empty() || TextAt(added, "messageAuthor") != name) {
        return Refused("A chat message must carry the writer's own display name");
    }
    return Status::Ok();
}

namespace {

bool IsPlayersChatWrite(const Caller& caller, const Path& path) {
    return !caller.IsOperator() && path.size() == 1 && path.front() == "chat";
}

}  // namespace

WriteGuard ChatCooldownGuard(std::shared_ptr<const Clock> clock) {
    return [clock = std::move(clock)](const Caller& caller, const Path& path, const NodePtr&,
                                      const RuleSet::Reader& read) -> Status {
        if (!IsPlayersChatWrite(caller, path)) {
            return Status::Ok();
        }
        const NodePtr last = read(Path{"chatSent", caller.Uid()});
        const auto* sent = last && last->IsLeaf() ? std::get_if<std::int64_t>(&*last->Value()) : nullptr;
        // A post at 10,000 ms tried again at 12,300 leaves 2,700 ms, which the message rounds up
        // to 3 s. Exactly 5,000 ms later the wait is 0 and the write passes.
        const std::int64_t wait = sent != nullptr ? *sent + ChatCooldownMs - clock->NowMs() : 0;
        if (wait > 0) {
            return Status::Error(ErrorCode::LimitExceeded,
                                 "Wait " + std::to_string((wait + 999) / 1000) + " s before your next chat message");
        }
        return Status::Ok();
    };
}

std::vector<std::pair<Path, NodePtr>> NoteChatSent(const Caller& caller, const Path& path, const NodePtr&,
                                                   std::int64_t now) {
    if (!IsPlayersChatWrite(caller, path)) {
        return {};
    }
    return {{Path{"chatSent", caller.Uid()}, Node::Leaf(PlainValue(now))}};
}

}  // namespace services
