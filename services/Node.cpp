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
        auto it = std::lower_bound(m_children.begin(), m_children.end(), key,
                                   [](const auto& entry, std::string_view k) { return KeyLess(entry.first, k); });
        if (it != m_children.end() && it->first == key) {
            return it->second;
        }
        return nullptr;
    }
    for (const auto& [childKey, child] : m_children) {
        if (childKey == key) {
            return child;
        }
    }
    return nullptr;
}

int Node::Depth() const {
    int depth = 0;
    for (const auto& entry : m_children) {
        depth = std::max(depth, 1 + entry.second->Depth());
    }
    return depth;
}

bool IsIntegerKey(std::string_view key, std::int64_t* number) {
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
    if (error != std::errc() || end != key.data() + key.size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    if (number != nullptr) {
        *number = value;
    }
    return true;
}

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

NodePtr NodeAt(const NodePtr& root, const std::vector<std::string>& path, std::size_t from) {
    NodePtr node = root;
    for (std::size_t i = from; i < path.size() && node; ++i) {
        node = node->Child(path[i]);
    }
    return node;
}

NodePtr ReplaceAt(const NodePtr& root, const std::vector<std::string>& path, std::size_t from,
                  const NodePtr& replacement) {
    if (from == path.size()) {
        return replacement;
    }
    const std::string& key = path[from];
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
    std::sort(children.begin(), children.end(), [](const auto& x, const auto& y) { return KeyLess(x.first, y.first); });
    return Node::Branch(std::move(children));
}

namespace {

nlohmann::ordered_json PlainToJson(const PlainValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

nlohmann::ordered_json NodeToJson(const NodePtr& node) {
    if (!node) {
        return nullptr;
    }
    if (node->IsLeaf()) {
        return PlainToJson(*node->Value());
    }
    const auto& children = node->GetChildren();
    // Array form: every key a non-negative integer and at least half of 0..max present.
    std::int64_t maxIndex = -1;
    bool allIndices = true;
    for (const auto& entry : children) {
        std::int64_t index = 0;
        if (!IsIntegerKey(entry.first, &index) || index < 0) {
            allIndices = false;
            break;
        }
        maxIndex = std::max(maxIndex, index);
    }
    if (allIndices && static_cast<std::int64_t>(children.size()) * 2 > maxIndex) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (std::int64_t i = 0; i <= maxIndex; ++i) {
            array.push_back(nullptr);
        }
        for (const auto& entry : children) {
            std::int64_t index = 0;
            IsIntegerKey(entry.first, &index);
            array[static_cast<std::size_t>(index)] = NodeToJson(entry.second);
        }
        return array;
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& entry : children) {
        object[entry.first] = NodeToJson(entry.second);
    }
    return object;
}

std::string NodeToJsonText(const NodePtr& node) {
    if (!node) {
        return "";
    }
    return NodeToJson(node).dump();
}

namespace {

Result<NodePtr> Convert(const nlohmann::json& json, std::int64_t nowMs, std::size_t depth) {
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
                if (child.Value()) {
                    children.emplace_back(std::to_string(i), std::move(child).Value());
                }
            }
            return Node::Branch(std::move(children));
        }
        case nlohmann::json::value_t::object: {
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
    if (json.is_discarded()) {
        return Status::Error(ErrorCode::InvalidArgument, "Not valid JSON text");
    }
    return NodeFromJson(json, nowMs);
}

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
