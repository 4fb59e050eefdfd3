#pragma once
// One read of a database node: its key and an immutable copy of its value.
// Cheap to copy and safe to hand between threads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Snapshot.h"

namespace online {

using PlainValue = services::PlainValue;

class DataSnapshot {
public:
    DataSnapshot() = default;
    explicit DataSnapshot(services::Snapshot snapshot) : m_snapshot(std::move(snapshot)) {}

    bool Exists() const { return m_snapshot.Exists(); }
    // The node's own key ("" for the root).
    const std::string& Key() const { return m_snapshot.Key(); }
    std::size_t ChildrenCount() const { return m_snapshot.ChildrenCount(); }
    bool HasChildren() const { return ChildrenCount() > 0; }
    // In key order; for a query result in the query's order.
    std::vector<DataSnapshot> Children() const;
    // A descendant by a relative path such as "HeroesData/heroesData".
    DataSnapshot Child(std::string_view path) const { return DataSnapshot(m_snapshot.Child(path)); }
    bool HasChild(std::string_view path) const { return m_snapshot.HasChild(path); }

    // The plain value of a leaf; none for an absent node or one with children.
    std::optional<PlainValue> Value() const { return m_snapshot.Value(); }
    // The plain value as text ("true"/"false" for booleans, shortest form for
    // numbers); none for an absent node or one with children.
    std::optional<std::string> ValueText() const;
    // The subtree as JSON text; "" when the node is absent.
    std::string GetRawJsonValue() const { return m_snapshot.JsonText(); }

    const services::Snapshot& Inner() const { return m_snapshot; }

private:
    services::Snapshot m_snapshot;
};

// Text form of a plain value, as ValueText gives it.
std::string PlainValueText(const PlainValue& value);

}  // namespace online
