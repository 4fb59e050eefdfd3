#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Status.h"
#include "services/api/PlainValue.h"

namespace services {

class Node;
using NodePtr = std::shared_ptr<const Node>;

// An immutable node of the tree: either a plain value (a leaf) or children.
// An absent node is a null NodePtr; a node never has zero children.
class Node {
public:
    using Children = std::vector<std::pair<std::string, NodePtr>>;

    static NodePtr Leaf(PlainValue value);
    // Children must be non-empty; sortedByKey tells whether they are in key
    // order (ordinary reads) or in some other order (query results).
    static NodePtr Branch(Children children, bool sortedByKey = true);

    bool IsLeaf() const { return m_value.has_value(); }
    const std::optional<PlainValue>& Value() const { return m_value; }
    const Children& GetChildren() const { return m_children; }
    bool SortedByKey() const { return m_sortedByKey; }
    NodePtr Child(std::string_view key) const;
    // Depth of the deepest leaf below this node (a leaf has depth 0).
    int Depth() const;
    // Plain values at and below this node.
    std::size_t LeafCount() const;

private:
    std::optional<PlainValue> m_value;
    Children m_children;
    bool m_sortedByKey = true;
};

// Key order of the tree: keys that read as 32-bit integers first, by number,
// then every other key by bytes.
bool KeyLess(std::string_view a, std::string_view b);
bool IsIntegerKey(std::string_view key, std::int64_t* number = nullptr);

// The node at a relative path below `root` (null when absent).
NodePtr NodeAt(const NodePtr& root, const std::vector<std::string>& path, std::size_t from = 0);
// `root` with the node at `path` replaced by `replacement` (null deletes).
NodePtr ReplaceAt(const NodePtr& root, const std::vector<std::string>& path, std::size_t from,
                  const NodePtr& replacement);

// JSON text form, written in one pass (linear in the value's size, never
// throws). Objects whose keys are 0..n-1 (at least half present) come back as
// arrays, as written by the game's JSON writer.
std::string NodeToJsonText(const NodePtr& node);  // "" when absent

// A text or a plain value as JSON, appended to `out` (what both text forms use).
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonPlain(std::string& out, const PlainValue& value);

// Builds a node from JSON: nulls, empty objects and empty arrays vanish,
// arrays become objects keyed "0", "1", ..., {".sv":"timestamp"} becomes
// `nowMs`. Keys are checked; anything else that a tree cannot hold is refused.
Result<NodePtr> NodeFromJson(const nlohmann::json& json, std::int64_t nowMs);
Result<NodePtr> NodeFromJsonText(std::string_view text, std::int64_t nowMs);

bool PlainEquals(const PlainValue& a, const PlainValue& b);

}  // namespace services
