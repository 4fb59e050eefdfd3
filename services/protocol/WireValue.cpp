/*
 * Converts tree nodes and plain values to JSON and back. Reading checks depth, keys, number range
 * and, where asked, key order while it builds the node from the leaves up. Writing comes in two
 * forms, a JSON value for embedding in a larger message and a direct text for callers that need
 * only the characters. An absent node is JSON null in both directions.
 */
#include "services/protocol/WireValue.h"

#include <cmath>
#include <limits>
#include <vector>

#include "services/TreeLimits.h"

namespace services::protocol {

namespace {

// A template because PlainFromWire reads nlohmann::json while FromWire reads ordered_json; both
// thus follow the same rules.
template <class Json>
Result<PlainValue> PlainOf(const Json& wire) {
    switch (wire.type()) {
        case nlohmann::json::value_t::boolean:
            return PlainValue(wire.template get<bool>());
        case nlohmann::json::value_t::number_integer:
            return PlainValue(wire.template get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            const auto value = wire.template get<std::uint64_t>();
            // Integers above the int64 range become doubles and may lose low digits: 2^63 - 1
            // stays an integer, while 2^63 + 1 becomes the double 2^63.
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return PlainValue(static_cast<double>(value));
            }
            return PlainValue(static_cast<std::int64_t>(value));
        }
        case nlohmann::json::value_t::number_float: {
            const double value = wire.template get<double>();
            if (!std::isfinite(value)) {
                return Status::Error(ErrorCode::InvalidArgument, "Numbers must be finite");
            }
            return PlainValue(value);
        }
        case nlohmann::json::value_t::string:
            return PlainValue(wire.template get<std::string>());
        // Null, arrays and objects end here. FromWire handles null and objects itself, so from
        // there it is chiefly arrays that are refused.
        default:
            return Status::Error(ErrorCode::InvalidArgument, "Expected a boolean, number or text");
    }
}

Result<NodePtr> FromWire(const nlohmann::ordered_json& wire, bool sortedByKey, std::size_t depth) {
    // Tested before the value's type, so even a null at this depth is refused, and the recursion
    // is bounded. The outermost value has depth 0; in {"a":{"b":1}} the 1 has depth 2.
    if (depth >= MaxDepth) {
        return Status::Error(ErrorCode::LimitExceeded, "Value nested deeper than 31 keys");
    }
    if (wire.is_null()) {
        return NodePtr{};
    }
    if (!wire.is_object()) {
        auto plain = PlainOf(wire);
        if (!plain) {
            return plain.GetStatus();
        }
        return Node::Leaf(std::move(plain).Value());
    }
    Node::Children children;
    children.reserve(wire.size());
    for (const auto& [key, value] : wire.items()) {
        // Runs before the value is looked at, so a bad key is refused even when its value is null
        // and would be dropped.
        if (Status status = CheckKey(key); !status) {
            return status;
        }
        // Only the top level of a query result is in the query's order.
        auto child = FromWire(value, true, depth + 1);
        if (!child) {
            return child.GetStatus();
        }
        // A null child means absence, so it is left out: {"a":null,"b":1} yields only b.
        if (child.Value()) {
            children.emplace_back(key, std::move(child).Value());
        }
    }
    if (sortedByKey) {
        // Compares neighbours among the children that were kept; dropped null entries play no part
        // in the order.
        for (std::size_t i = 1; i < children.size(); ++i) {
            if (!KeyLess(children[i - 1].first, children[i].first)) {
                return Status::Error(ErrorCode::InvalidArgument, "Children out of key order");
            }
        }
    }
    return Node::Branch(std::move(children), sortedByKey);
}

}  // namespace

nlohmann::ordered_json PlainToWire(const PlainValue& value) {
    // Each alternative builds JSON of its own type, so an integer stays an integer and a double
    // stays a float.
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

Result<PlainValue> PlainFromWire(const nlohmann::json& wire) {
    return PlainOf(wire);
}

nlohmann::ordered_json NodeToWire(const NodePtr& node) {
    if (!node) {
        return nullptr;
    }
    if (node->IsLeaf()) {
        return PlainToWire(*node->Value());
    }
    // Starts as an object, so a node without children is written as {} and not as null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A node's keys are distinct already: appending skips the ordered map's
    // look-up of each key, which would make a wide node quadratic.
    auto& entries = static_cast<std::vector<nlohmann::ordered_json::object_t::value_type>&>(
        object.get_ref<nlohmann::ordered_json::object_t&>());
    entries.reserve(node->GetChildren().size());
    for (const auto& [key, child] : node->GetChildren()) {
        entries.emplace_back(key, NodeToWire(child));
    }
    // Moved, so the children point at their object in builds with the library's diagnostics.
    return nlohmann::ordered_json(std::move(object));
}

namespace {

// One pass over the tree, straight into the text.
void AppendWire(std::string& out, const Node& node) {
    if (node.IsLeaf()) {
        AppendJsonPlain(out, *node.Value());
        return;
    }
    out += '{';
    bool first = true;
    for (const auto& [key, child] : node.GetChildren()) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendWire(out, *child);
    }
    out += '}';
}

}  // namespace

std::string NodeToWireText(const NodePtr& node) {
    if (!node) {
        return "null";
    }
    std::string text;
    AppendWire(text, *node);
    return text;
}

// The flag covers only the outermost children; below them key order is always required.
Result<NodePtr> NodeFromWire(const nlohmann::ordered_json& wire, bool sortedByKey) {
    return FromWire(wire, sortedByKey, 0);
}

}  // namespace services::protocol
