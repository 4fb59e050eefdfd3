/*
 * Wraps the service core's snapshots for the game and turns leaf values into text, with ValueText
 * passing any value it finds to PlainValueText.
 */
#include "platform/online/DataSnapshot.h"

#include <spdlog/fmt/fmt.h>

#include <type_traits>

namespace online {

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> children;
    // Each child is moved into its wrapper, and the order is kept.
    for (services::Snapshot& child : m_snapshot.Children()) {
        children.emplace_back(std::move(child));
    }
    return children;
}

std::optional<std::string> DataSnapshot::ValueText() const {
    std::optional<PlainValue> value = Value();
    if (!value) {
        return std::nullopt;
    }
    return PlainValueText(*value);
}

// Picks the conversion by the stored type at compile time: text is returned unquoted, and a double
// of 0.1 becomes "0.1".
std::string PlainValueText(const PlainValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

}  // namespace online
