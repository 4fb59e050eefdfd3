/*
 * Builds, reads, edits and prints the immutable value tree, and defines the key order it rests on.
 * JSON comes in through Convert, which checks it and drops empty values; it goes out through
 * AppendJson, which decides for each branch whether to print an array or an object. Nodes are
 * shared between trees, so an edit rebuilds only the branches on its path. Two rules hold the
 * parts together: a branch has at least one child, and one marked as sorted is in KeyLess order,
 * since Child searches it by halving.
 */
#include "services/Node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "services/TreeLimits.h"

namespace services {

NodePtr Node::Leaf(PlainValue value) {
    auto node = std::make_shared<Node>();
    node->m_value = std::move(value);
    return node;
}

// Returns null for no children, which is how emptied branches vanish from a tree. The list is not
// sorted or checked here: passing true for one that is not in KeyLess order makes Child miss keys
// that are present.
NodePtr Node::Branch(Children children, bool sortedByKey) {
    if (children.empty()) {
        return nullptr;
    }
    auto node = std::make_shared<Node>();
    node->m_children = std::move(children);
    node->m_sortedByKey = sortedByKey;
    return node;
}

NodePtr Node::Child(std::string_view key) const {
    if (m_sortedByKey) {
        // The first entry not less than the key is the only place it can be, as KeyLess ties only
        // on equal text. A leaf has no children, so a lookup in one ends in null here.
        auto it = std::lower_bound(m_children.begin(), m_children.end(), key,
                                   [](const auto& entry, std::string_view k) { return KeyLess(entry.first, k); });
        if (it != m_children.end() && it->first == key) {
            return it->second;
        }
        return nullptr;
    }
    // Query order says nothing about where a key is, so the entries are tried in turn.
    for (const auto& [childKey, child] : m_children) {
        if (childKey == key) {
            return child;
        }
    }
    return nullptr;
}

// Each step down adds one, so {"a":{"b":1}} has depth 2. Nothing is cached: a call walks the whole
// subtree.
int Node::Depth() const {
    int depth = 0;
    for (const auto& entry : m_children) {
        depth = std::max(depth, 1 + entry.second->Depth());
    }
    return depth;
}

std::size_t Node::LeafCount() const {
    std::size_t count = IsLeaf() ? 1 : 0;
    for (const auto& entry : m_children) {
        count += entry.second->LeafCount();
    }
    return count;
}

bool IsIntegerKey(std::string_view key, std::int64_t* number) {
    // The longest 32-bit number, -2147483648, has 11 characters. The limit also keeps the parse
    // below well within 64 bits.
    if (key.empty() || key.size() > 11) {
        return false;
    }
    std::size_t digits = key[0] == '-' ? 1 : 0;
    if (digits == key.size() || key[digits] < '0' || key[digits] > '9') {
        return false;
    }
    // No leading zeros and no "-0": the key must be the canonical text of its number.
    if (key[digits] == '0' && (key.size() > digits + 1 || digits == 1)) {
        return false;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // Text such as "12a" parses to 12 but stops early, so the end is compared too; 2147483648
    // parses whole but is out of range and counts as a text key.
    if (error != std::errc() || end != key.data() + key.size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    if (number != nullptr) {
        *number = value;
    }
    return true;
}

// Gives the order "-1", "2", "10", "010", "a": the first three by number, the rest by bytes, "010"
// not being the canonical text of a number. Because a number has one accepted spelling, different
// keys do not tie, which sorting and Child's search rely on.
bool KeyLess(std::string_view a, std::string_view b) {
    std::int64_t na = 0;
    std::int64_t nb = 0;
    const bool ia = IsIntegerKey(a, &na);
    const bool ib = IsIntegerKey(b, &nb);
    if (ia && ib) {
        return na < nb;
    }
    if (ia != ib) {
        return ia;
    }
    return a < b;
}

// Stops at the first missing step. A path that runs on below a leaf ends in null as well, and with
// `from` at the end of the path root itself comes back.
NodePtr NodeAt(const NodePtr& root, const std::vector<std::string>& path, std::size_t from) {
    NodePtr node = root;
    for (std::size_t i = from; i < path.size() && node; ++i) {
        node = node->Child(path[i]);
    }
    return node;
}

// Goes down to the end of the path, then rebuilds one branch per level on the way back; siblings
// are shared, and the old tree stays unchanged for its holders. `from` must not exceed
// path.size(). Deleting a/b from {"a":{"b":1},"c":2} leaves a without children, so Branch gives
// null, a is left out in turn and {"c":2} remains.
NodePtr ReplaceAt(const NodePtr& root, const std::vector<std::string>& path, std::size_t from,
                  const NodePtr& replacement) {
    if (from == path.size()) {
        return replacement;
    }
    const std::string& key = path[from];
    // A leaf or a missing node counts as having no children, so writing a value below one puts a
    // branch in its place.
    NodePtr oldChild = root && !root->IsLeaf() ? root->Child(key) : nullptr;
    NodePtr newChild = ReplaceAt(oldChild, path, from + 1, replacement);
    Node::Children children;
    if (root && !root->IsLeaf()) {
        for (const auto& entry : root->GetChildren()) {
            if (entry.first != key) {
                children.push_back(entry);
            }
        }
    }
    if (newChild) {
        children.emplace_back(key, newChild);
    }
    // The new child was added at the end, and root may have been in query order. Branch marks the
    // result as sorted by default, so the list has to be in key order by now.
    std::sort(children.begin(), children.end(), [](const auto& x, const auto& y) { return KeyLess(x.first, y.first); });
    return Node::Branch(std::move(children));
}

namespace {

// The children of an array-shaped node by index (null where an index is
// missing), or an empty list when the node reads as an object. Array form:
// every key a non-negative integer and at least half of 0..max present.
std::vector<const Node*> ArraySlots(const Node& node) {
    const auto& children = node.GetChildren();
    std::int64_t maxIndex = -1;
    for (const auto& entry : children) {
        std::int64_t index = 0;
        if (!IsIntegerKey(entry.first, &index) || index < 0) {
            return {};
        }
        maxIndex = std::max(maxIndex, index);
    }
    // Keys 0, 1 and 5 give 6 > 5 and become six slots, three of them null; keys 0 and 4 give 4 <=
    // 4 and stay an object. The test also bounds the allocation below: a lone key 2000000000
    // cannot ask for that many slots.
    if (static_cast<std::int64_t>(children.size()) * 2 <= maxIndex) {
        return {};
    }
    std::vector<const Node*> slots(static_cast<std::size_t>(maxIndex + 1), nullptr);
    for (const auto& entry : children) {
        std::int64_t index = 0;
        IsIntegerKey(entry.first, &index);
        slots[static_cast<std::size_t>(index)] = entry.second.get();
    }
    return slots;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    if (!IsValidUtf8(text)) {
        // Only a file written before text was checked holds such a value:
        // it reads back with U+FFFD in place of the broken bytes.
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass the < 0x20 test
        // below; they go out unchanged as UTF-8.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += Hex[c >> 4];
                    out += Hex[c & 0x0F];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendJsonPlain(std::string& out, const PlainValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        out += *b ? "true" : "false";
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // The longest 64-bit integer text has 20 characters, so to_chars cannot run out of room
        // and its error needs no check.
        char buffer[24];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *i);
        out.append(buffer, end);
    } else if (const auto* d = std::get_if<double>(&value)) {
        out += nlohmann::json(*d).dump();  // the library's shortest round-trip form, "2.0" for whole numbers
    } else {
        AppendJsonString(out, std::get<std::string>(value));
    }
}

namespace {

// One pass over the tree, straight into the text: linear in the value's size.
void AppendJson(std::string& out, const Node* node) {
    if (node == nullptr) {
        out += "null";
        return;
    }
    if (node->IsLeaf()) {
        AppendJsonPlain(out, *node->Value());
        return;
    }
    const std::vector<const Node*> slots = ArraySlots(*node);
    // A branch has at least one child, so an empty list can only mean the object form.
    if (!slots.empty()) {
        out += '[';
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            AppendJson(out, slots[i]);
        }
        out += ']';
        return;
    }
    out += '{';
    bool first = true;
    for (const auto& [key, child] : node->GetChildren()) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJson(out, child.get());
    }
    out += '}';
}

}  // namespace

std::string NodeToJsonText(const NodePtr& node) {
    if (!node) {
        return "";
    }
    std::string text;
    AppendJson(text, node.get());
    return text;
}

namespace {

Result<NodePtr> Convert(const nlohmann::json& json, std::int64_t nowMs, std::size_t depth) {
    // Tested before the type, so the recursion is bounded and even a null at this depth is
    // refused. Depth is counted from the value passed in, not from its later place in a tree.
    if (depth >= MaxDepth) {
        return Status::Error(ErrorCode::LimitExceeded, "Value nested deeper than 31 keys");
    }
    switch (json.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return NodePtr{};
        case nlohmann::json::value_t::boolean:
            return Node::Leaf(json.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Node::Leaf(json.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            const auto value = json.get<std::uint64_t>();
            // Above 9223372036854775807 the value no longer fits the signed type, so it is kept as
            // a double instead of wrapping to a negative number.
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return Node::Leaf(static_cast<double>(value));
            }
            return Node::Leaf(static_cast<std::int64_t>(value));
        }
        case nlohmann::json::value_t::number_float: {
            const double value = json.get<double>();
            if (!std::isfinite(value)) {
                return Status::Error(ErrorCode::InvalidArgument, "Numbers must be finite");
            }
            return Node::Leaf(value);
        }
        case nlohmann::json::value_t::string: {
            const auto& text = json.get_ref<const std::string&>();
            if (!IsValidUtf8(text)) {
                return Status::Error(ErrorCode::InvalidArgument, "Text is not valid UTF-8");
            }
            return Node::Leaf(text);
        }
        case nlohmann::json::value_t::binary:
            return Status::Error(ErrorCode::InvalidArgument, "Binary values are not supported");
        case nlohmann::json::value_t::array: {
            Node::Children children;
            for (std::size_t i = 0; i < json.size(); ++i) {
                auto child = Convert(json[i], nowMs, depth + 1);
                if (!child) {
                    return child;
                }
                // A null child is a success that means absent, unlike the error above. Its index
                // is used up all the same: [7,null,9] gets the keys "0" and "2", which ArraySlots
                // turns back into three slots. Rising indexes are already in key order, so no sort
                // is needed.
                if (child.Value()) {
                    children.emplace_back(std::to_string(i), std::move(child).Value());
                }
            }
            return Node::Branch(std::move(children));
        }
        case nlohmann::json::value_t::object: {
            // Applies only when .sv is the sole key. The same nowMs is passed down the whole
            // recursion, so several timestamps in one value come out equal.
            if (json.size() == 1 && json.contains(".sv")) {
                if (json[".sv"] == "timestamp") {
                    return Node::Leaf(nowMs);
                }
                return Status::Error(ErrorCode::InvalidArgument, "Unknown server value " + json[".sv"].dump());
            }
            Node::Children children;
            for (auto it = json.begin(); it != json.end(); ++it) {
                if (Status status = CheckKey(it.key()); !status) {
                    return status;
                }
                auto child = Convert(it.value(), nowMs, depth + 1);
                if (!child) {
                    return child;
                }
                if (child.Value()) {
                    children.emplace_back(it.key(), std::move(child).Value());
                }
            }
            // nlohmann's objects run in byte order by default, "10" before "2", while Child's
            // search needs 2 before 10.
            std::sort(children.begin(), children.end(),
                      [](const auto& x, const auto& y) { return KeyLess(x.first, y.first); });
            return Node::Branch(std::move(children));
        }
    }
    return Status::Error(ErrorCode::InvalidArgument, "Unsupported JSON value");
}

}  // namespace

Result<NodePtr> NodeFromJson(const nlohmann::json& json, std::int64_t nowMs) {
    return Convert(json, nowMs, 0);
}

Result<NodePtr> NodeFromJsonText(std::string_view text, std::int64_t nowMs) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // Parsing with exceptions off reports bad text as a discarded value. Unless caught here,
    // Convert would take it for a null, and a broken text would read as an absent node.
    if (json.is_discarded()) {
        return Status::Error(ErrorCode::InvalidArgument, "Not valid JSON text");
    }
    return NodeFromJson(json, nowMs);
}

// A number may be held as an integer or a double, and the variant's own == is false across kinds.
// Numbers are therefore compared as doubles, so 2 equals 2.0, while a number never equals a string
// or a boolean.
bool PlainEquals(const PlainValue& a, const PlainValue& b) {
    auto asNumber = [](const PlainValue& v, double* out) {
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            *out = static_cast<double>(*i);
            return true;
        }
        if (const auto* d = std::get_if<double>(&v)) {
            *out = *d;
            return true;
        }
        return false;
    };
    double x = 0;
    double y = 0;
    if (asNumber(a, &x) && asNumber(b, &y)) {
        return x == y;
    }
    return a == b;
}

}  // namespace services
