#pragma once
// Bounds on what the engine reads from JSON files it did not write itself
// (content, preferences): nesting depth and the size of quoted values.

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Content files nest at most this many levels (an object's "children" list
// is two of them). The loaders walk templates recursively, so a deeper file
// is refused before it is built.
inline constexpr std::size_t MaxContentNesting = 64;

// The JSON pointer of the first value nested deeper than `maxNesting` levels
// below `root` (the root's children are one level deep), or none. Walks
// without recursion, so any parsed document is safe to check.
std::optional<std::string> FindTooDeep(const nlohmann::json& root, std::size_t maxNesting);

// A short quote of a value for an error message: at most about `maxBytes`
// bytes, cut with "..." (a bad value can be megabytes long).
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes = 60);

}  // namespace engine
