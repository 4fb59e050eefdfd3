#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Node.h"

namespace services {

// What one read returns: the node's key and an immutable copy of its value
// at the moment of the read. Cheap to copy; safe to hand to other threads.
class Snapshot {
public:
    Snapshot() = default;
    Snapshot(std::string key, NodePtr node) : m_key(std::move(key)), m_node(std::move(node)) {}

    bool Exists() const { return m_node != nullptr; }
    // The last key of the read path ("" for the root).
    const std::string& Key() const { return m_key; }
    // A descendant by a relative path such as "HeroesData/heroesData".
    Snapshot Child(std::string_view relativePath) const;
    bool HasChild(std::string_view relativePath) const { return Child(relativePath).Exists(); }
    std::size_t ChildrenCount() const;
    // Children in key order, or in the query's order for a query result.
    std::vector<Snapshot> Children() const;
    // The plain value of a leaf; none for an absent node or one with children.
    std::optional<PlainValue> Value() const;
    // The subtree as JSON text; "" when the node is absent.
    std::string JsonText() const { return NodeToJsonText(m_node); }
    const NodePtr& GetNode() const { return m_node; }

private:
    std::string m_key;
    NodePtr m_node;
};

}  // namespace services
