#pragma once
// A plain value of the tree. Header-only: the game's clients and the hosted
// side share it.

#include <cstdint>
#include <string>
#include <variant>

namespace services {

// A plain value of the tree: boolean, integer, floating number or text.
using PlainValue = std::variant<bool, std::int64_t, double, std::string>;

}  // namespace services
