#pragma once
// The global chat is append-only for players: a write of "chat" keeps every
// stored message as it is, drops only the oldest ones that make room under
// the limit, and adds exactly one message, the writer's own under the
// writer's stored display name. Rewriting or removing others' messages,
// posting in another's name and writes below "chat" are refused. Operators
// (the admin side) may write anything.

#include "services/Database.h"

namespace services {

inline constexpr std::size_t MaxChatMessages = 21;

Status CheckChatWrite(const Caller& caller, const Path& path, const NodePtr& newValue, const RuleSet::Reader& read);

}  // namespace services
