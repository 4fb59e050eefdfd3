#pragma once
// An ordered query of a node's children. Header-only: the game's clients and
// the hosted side share it.

#include <cstddef>
#include <optional>
#include <string>

#include "services/api/PlainValue.h"

namespace services {

// Children of a node ordered by one child's value (missing, false, true,
// numbers, texts, then nodes with children; ties by key), between inclusive
// bounds, the first `limitToFirst` of them.
struct ChildQuery {
    std::string orderByChild;
    std::optional<PlainValue> startAt;
    std::optional<PlainValue> endAt;
    std::optional<std::size_t> limitToFirst;
};

}  // namespace services
