#pragma once
// Subtrees to write below one node in a single write. Header-only: the
// game's clients and the hosted side share it.

#include <string>
#include <utility>
#include <vector>

namespace services {

// A path relative to the node (it may hold several keys) and the JSON text of
// its new value, for each child written.
using ChildWrites = std::vector<std::pair<std::string, std::string>>;

}  // namespace services
