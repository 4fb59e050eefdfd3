/*
 * Walks an immutable node tree by path and lists children or leaf values, treating an absent node
 * as empty instead of failing.
 */
#include "services/Snapshot.h"

namespace services {

Snapshot Snapshot::Child(std::string_view relativePath) const {
    NodePtr node = m_node;
    std::string key = m_key;
    std::size_t start = 0;
    // An empty path finds no segment and returns this same node and key.
    while (start <= relativePath.size()) {
        std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) {
            end = relativePath.size();
        }
        // Empty segments are skipped, so "/a//b/" walks a, then b.
        if (end > start) {
            key = std::string(relativePath.substr(start, end - start));
            // Once a key is missing, node stays null, but key still ends as the path's last
            // segment.
            node = node && !node->IsLeaf() ? node->Child(key) : nullptr;
        }
        start = end + 1;
    }
    return Snapshot(key, node);
}

std::size_t Snapshot::ChildrenCount() const {
    return m_node && !m_node->IsLeaf() ? m_node->GetChildren().size() : 0;
}

std::vector<Snapshot> Snapshot::Children() const {
    std::vector<Snapshot> children;
    if (m_node && !m_node->IsLeaf()) {
        children.reserve(m_node->GetChildren().size());
        for (const auto& [key, node] : m_node->GetChildren()) {
            children.emplace_back(key, node);
        }
    }
    return children;
}

std::optional<PlainValue> Snapshot::Value() const {
    if (m_node && m_node->IsLeaf()) {
        return m_node->Value();
    }
    return std::nullopt;
}

}  // namespace services
