#pragma once
// The global chat is append-only for players: a write of "chat" keeps every
// stored message as it is, drops only the oldest ones that make room under
// the limit, and adds exactly one message, the writer's own under the
// writer's stored display name. Rewriting or removing others' messages,
// posting in another's name and writes below "chat" are refused. Operators
// (the admin side) may write anything.
//
// An account posts at most once per cooldown, by server time: the time of
// its last message is kept under "chatSent/<uid>" (operators only), written
// in the same commit as the message.

#include <memory>
#include <utility>
#include <vector>

#include "services/Database.h"

namespace services {

inline constexpr std::size_t MaxChatMessages = 21;
inline constexpr std::int64_t ChatCooldownMs = 5'000;

Status CheckChatWrite(const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader& read);
// The cooldown, on the services' clock.
WriteGuard ChatCooldownGuard(std::shared_ptr<const Clock> clock);
// Notes when a player's chat message was written.
std::vector<std::pair<Path, NodePtr>> NoteChatSent(const Caller& caller, const Path& path, const NodePtr& newValue,
                                                   std::int64_t now);

}  // namespace services
