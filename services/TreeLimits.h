#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/Status.h"

namespace services {

using Path = std::vector<std::string>;

// Limits of the tree, like those of a hosted realtime tree.
inline constexpr std::size_t MaxKeyBytes = 768;
inline constexpr std::size_t MaxDepth = 32;  // keys on the way to a leaf stay below this
inline constexpr std::size_t DefaultMaxWriteBytes = 16u * 1024u * 1024u;
// Plain values in one write: bounds the writer thread's work for one request
// (rules, rows, indexes), so no write holds the others up for long.
inline constexpr std::size_t DefaultMaxWriteLeaves = 100'000;

// A key: 1..768 bytes of UTF-8 without . $ # [ ] / or control characters.
Status CheckKey(std::string_view key);
// "users/abc" -> {"users", "abc"}; "" or "/" is the root.
Result<Path> ParsePath(std::string_view text);
std::string PathToText(const Path& path);
bool IsValidUtf8(std::string_view text);
// True when `prefix` is `path` or one of its ancestors.
bool IsPrefixOf(const Path& prefix, const Path& path);

}  // namespace services
