#pragma once
// The wire form of a tree node: a plain value as a JSON scalar, a node with
// children as a JSON object whose keys come in the node's own order (key
// order for reads, the query's order for query results). Unlike the game's
// JSON text form it never turns children into arrays, so the order and the
// keys of a query result survive the trip.

#include <string>

#include <nlohmann/json.hpp>

#include "services/Node.h"
#include "services/Status.h"

namespace services::protocol {

nlohmann::ordered_json NodeToWire(const NodePtr& node);  // null when absent
std::string NodeToWireText(const NodePtr& node);         // "null" when absent

// The node a wire value describes (null for JSON null). `sortedByKey` says
// whether children arrive in key order (reads) or another (query results).
Result<NodePtr> NodeFromWire(const nlohmann::ordered_json& wire, bool sortedByKey);

// A plain value as JSON, and back (bool, integer, float or text; nothing else).
nlohmann::ordered_json PlainToWire(const PlainValue& value);
Result<PlainValue> PlainFromWire(const nlohmann::json& wire);

}  // namespace services::protocol
