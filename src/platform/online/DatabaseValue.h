#pragma once
// What a write may put into a node: a plain value, the server's timestamp
// placeholder (replaced by the server's time in milliseconds), or nothing
// (which deletes the node).

#include <cstdint>
#include <string>
#include <variant>

namespace online {

struct ServerTimestamp {};

using DatabaseValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, ServerTimestamp>;

struct ServerValue {
    static DatabaseValue Timestamp() { return ServerTimestamp{}; }
};

}  // namespace online
