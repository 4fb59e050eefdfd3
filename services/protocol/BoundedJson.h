#pragma once
// Parsing JSON that comes from outside (a remote client, a server): nesting
// is bounded before anything is built, and an object that names one key
// twice is refused rather than keeping one of the values by chance. Every
// later walk of the value (copies, comparisons, dumps) recurses, so the
// depth bound here is what keeps them inside the stack.

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/Status.h"

namespace services::protocol {

// Arrays and objects nested in one message: the tree holds 31 keys below a
// path, the message and a server value placeholder add two, and the rest is
// room for the tree's own clearer refusal of a value that is too deep.
inline constexpr std::size_t MaxMessageNesting = 64;

// The message of the refusal of text that is not JSON at all.
inline constexpr std::string_view NotJson = "The message is not valid JSON.";

template <class Json>
Result<Json> ParseBoundedJson(std::string_view text, std::size_t maxNesting = MaxMessageNesting);

extern template Result<nlohmann::json> ParseBoundedJson<nlohmann::json>(std::string_view, std::size_t);
extern template Result<nlohmann::ordered_json> ParseBoundedJson<nlohmann::ordered_json>(std::string_view, std::size_t);

}  // namespace services::protocol
