/*
 * Parses the compiled-in balance JSON once, on first use, and reads the starting rating from the
 * stored node or else from that copy.
 */
#include "services/BalanceDefaults.h"

#include "services/DefaultBalance.h"

namespace services {

const nlohmann::json& SeededBalance() {
    static const nlohmann::json seeded = nlohmann::json::parse(SeededBalanceJson);
    return seeded;
}

std::int64_t InitialArenaRating(const NodePtr& balance) {
    const NodePtr stored = balance ? balance->Child("initArenaRating") : nullptr;
    if (stored && stored->IsLeaf()) {
        // Another value type, even a non-integer number, falls through to the seeded rating.
        if (const auto* rating = std::get_if<std::int64_t>(&*stored->Value())) {
            return *rating;
        }
    }
    return SeededBalance()["initArenaRating"].get<std::int64_t>();
}

}  // namespace services
