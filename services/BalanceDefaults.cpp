#include "services/BalanceDefaults.h"

#include "services/DefaultBalance.h"

namespace services {

namespace {

// The stored value may stand for the seeded one: integers for integers, any number for a number.
bool SameKind(const nlohmann::json& stored, const nlohmann::json& seeded) {
    if (seeded.is_number_integer()) {
        return stored.is_number_integer();
    }
    if (seeded.is_number()) {
        return stored.is_number();
    }
    return stored.type() == seeded.type();
}

}  // namespace

const nlohmann::json& SeededBalance() {
    static const nlohmann::json seeded = nlohmann::json::parse(SeededBalanceJson);
    return seeded;
}

nlohmann::json BalanceWithDefaults(const nlohmann::json& stored, std::string* fallbacks) {
    nlohmann::json merged = SeededBalance();
    for (auto& [key, seeded] : merged.items()) {
        const auto found = stored.is_object() ? stored.find(key) : stored.end();
        if (stored.is_object() && found != stored.end() && SameKind(*found, seeded)) {
            seeded = *found;
        } else if (fallbacks != nullptr) {
            *fallbacks += (fallbacks->empty() ? "" : ", ") + key;
        }
    }
    return merged;
}

std::int64_t InitialArenaRating(const NodePtr& balance) {
    const NodePtr stored = balance ? balance->Child("initArenaRating") : nullptr;
    if (stored && stored->IsLeaf()) {
        if (const auto* rating = std::get_if<std::int64_t>(&*stored->Value())) {
            return *rating;
        }
    }
    return SeededBalance()["initArenaRating"].get<std::int64_t>();
}

}  // namespace services
