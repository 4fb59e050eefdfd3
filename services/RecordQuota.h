#pragma once
// Each account's record (users/<uid>) has a size limit, so one player cannot
// fill the database or make every answer that carries other players'
// records (arena searches) huge.

#include <cstddef>

#include "services/Database.h"

namespace services {

// 256 KiB: about a hundred times the record of a player well into the game.
inline constexpr std::size_t DefaultMaxRecordBytes = 256u * 1024u;

// The bytes a node takes as stored: its keys and its plain values.
std::size_t StoredBytes(const NodePtr& node);

// Refuses a write that would take an account's record over `maxBytes`
// (0: no limit). Operators (the seed, the admin tool, the arena's own
// bookkeeping) are not held to it.
WriteGuard MakeRecordQuota(std::size_t maxBytes);

}  // namespace services
