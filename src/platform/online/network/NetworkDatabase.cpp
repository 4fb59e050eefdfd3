/*
 * Turns database reads, queries, writes, watches and on-disconnect writes into JSON requests for
 * the shared NetworkContext, and the answers into task results. Values and JSON text are converted
 * before a request is made, so malformed text fails at once without reaching the server. Most
 * methods go through a helper that creates a TaskSource, hands the context a handler holding a
 * copy of it, and returns the task; the handler completes that task when the answer arrives. Set,
 * SetJson and the on-disconnect methods also tell the context what to remember for a reconnect,
 * and do so before making the request.
 */
#include <type_traits>

#include "platform/online/network/NetworkCall.h"
#include "platform/online/network/NetworkClients.h"
#include "services/protocol/WireValue.h"

namespace online::network {

namespace {

using Json = nlohmann::ordered_json;
using services::protocol::ServerMessage;

// Gives the key a snapshot carries: "users/ab/" loses its trailing slash and yields "ab", "scores"
// has no slash and comes back whole, and "/" or an empty path yields an empty key.
std::string LastKey(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A database value as the protocol writes it.
Json ValueToWire(const DatabaseValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, ServerTimestamp>) {
                // The time is not filled in here: the marker object {".sv": "timestamp"} travels
                // instead of a value.
                return Json{{".sv", "timestamp"}};
            } else {
                return Json(v);
            }
        },
        value);
}

// The task finishes when the handler completes its copy of the source, so the local one may go out
// of scope here. A refusal becomes the task's error with the server's own text. Requests are
// resendable unless the caller says otherwise, so a caller whose request must not run twice has to
// pass false.
Task<Unit> CallForUnit(NetworkContext& context, Json request, bool resendable = true) {
    TaskSource<Unit> source;
    context.Call(
        std::move(request),
        [source](const ServerMessage& message) mutable {
            if (message.ok) {
                source.SetResult(Unit{});
            } else {
                source.SetError(message.message);
            }
        },
        resendable);
    return source.GetTask();
}

// The key is worked out now and stored in the handler, because `path` is only a reference and may
// be gone when the answer comes. `sorted` tells the decoder whether the children arrive in key
// order. A value that cannot be decoded fails the task even though the server answered ok.
Task<DataSnapshot> CallForSnapshot(NetworkContext& context, Json request, const std::string& path, bool sorted) {
    TaskSource<DataSnapshot> source;
    context.Call(std::move(request), [source, key = LastKey(path), sorted](const ServerMessage& message) mutable {
        if (!message.ok) {
            source.SetError(message.message);
            return;
        }
        auto node = services::protocol::NodeFromWire(message.value, sorted);
        if (!node) {
            source.SetError("The server sent an unreadable value: " + node.Message());
            return;
        }
        source.SetResult(DataSnapshot(services::Snapshot(key, node.Value())));
    });
    return source.GetTask();
}

services::Result<CompareAndSetOutcome> OutcomeFromWire(const Json& wire, const std::string& key) {
    // The order of these tests matters: indexing a const JSON object by a key it lacks is
    // undefined, so `contains` has to come before each lookup.
    if (!wire.is_object() || !wire.contains("applied") || !wire["applied"].is_boolean() || !wire.contains("current")) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       "The server's answer to a conditional write is incomplete.");
    }
    auto node = services::protocol::NodeFromWire(wire["current"], /*sortedByKey=*/true);
    if (!node) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       "The server sent an unreadable value: " + node.Message());
    }
    // `applied` being false is still a successful result: the caller gets the value that stands at
    // the path along with it, and can decide whether to try again.
    return CompareAndSetOutcome{wire["applied"].get<bool>(), DataSnapshot(services::Snapshot(key, node.Value()))};
}

}  // namespace

Task<DataSnapshot> NetworkDatabase::Read(const std::string& path) {
    return CallForSnapshot(*m_context, Json{{"op", "read"}, {"path", path}}, path, true);
}

Task<DataSnapshot> NetworkDatabase::Query(const std::string& path, const ChildQuery& query) {
    Json request{{"op", "query"}, {"path", path}, {"orderByChild", query.orderByChild}};
    // Bounds and limit are optional; one that is not set is left out of the request altogether,
    // not sent as null.
    if (query.startAt) {
        request["startAt"] = services::protocol::PlainToWire(*query.startAt);
    }
    if (query.endAt) {
        request["endAt"] = services::protocol::PlainToWire(*query.endAt);
    }
    if (query.limitToFirst) {
        request["limitToFirst"] = *query.limitToFirst;
    }
    // Passes false because the children were asked for in the order of `orderByChild`, which need
    // not be key order.
    return CallForSnapshot(*m_context, std::move(request), path, false);
}

Task<Unit> NetworkDatabase::Set(const std::string& path, const DatabaseValue& value) {
    Json wire = ValueToWire(value);
    // Remembered before the request is made, and before `wire` is moved into it; after the move
    // there would be no value left to remember.
    m_context->RememberWrite(path, wire);
    return CallForUnit(*m_context, Json{{"op", "set"}, {"path", path}, {"value", std::move(wire)}});
}

Task<Unit> NetworkDatabase::SetJson(const std::string& path, const std::string& jsonText) {
    // Parsed here only to travel as JSON; the server checks it as it would any write.
    Json value = Json::parse(jsonText, nullptr, false);
    // With exceptions turned off, a parse error shows up as a discarded value. Returning here
    // keeps bad text out of both the remembered writes and the request.
    if (value.is_discarded()) {
        return Task<Unit>::FromError("The value is not valid JSON.");
    }
    m_context->RememberWrite(path, value);
    return CallForUnit(*m_context, Json{{"op", "set"}, {"path", path}, {"value", std::move(value)}});
}

Task<Unit> NetworkDatabase::UpdateJson(const std::string& path, const services::ChildWrites& children) {
    // An empty update is refused here, which also means the fallback below has at least one set
    // whose answer can complete the task.
    if (children.empty()) {
        return Task<Unit>::FromError("An update names no child.");
    }
    Json values = Json::object();
    for (const auto& [child, jsonText] : children) {
        Json value = Json::parse(jsonText, nullptr, false);
        if (value.is_discarded()) {
            // One unparsable child fails the whole update before anything is sent, so the children
            // parsed earlier are not written either.
            return Task<Unit>::FromError("The value is not valid JSON.");
        }
        values[child] = std::move(value);
    }
    // A server from before `update` refuses it as unknown: the children then
    // go as separate writes, so nothing is lost (though not as one write).
    TaskSource<Unit> source;
    std::shared_ptr<NetworkContext> context = m_context;
    // `values` is copied into the request and again into the handler, since the fallback needs the
    // children after the request has gone. The handler also holds its own share of the context to
    // make further calls with.
    context->Call(Json{{"op", "update"}, {"path", path}, {"values", values}},
                  [source, context, path, values](const ServerMessage& message) mutable {
                      if (message.ok) {
                          source.SetResult(Unit{});
                          return;
                      }
                      // `rfind` with position 0 tests for a prefix: "Unknown request: update" goes
                      // on to the fallback, while any other refusal fails the task.
                      if (message.message.rfind("Unknown request", 0) != 0) {
                          source.SetError(message.message);
                          return;
                      }
                      // Requests of one connection are answered in order: the last set's answer is the update's.
                      std::size_t left = values.size();
                      for (const auto& [child, value] : values.items()) {
                          std::string childPath = path;
                          childPath.append("/").append(child);
                          Json set{{"op", "set"}, {"path", std::move(childPath)}, {"value", value}};
                          // With three children `left` drops to 2 and 1 for the first two, which
                          // are sent without waiting, and to 0 for the third, whose handler
                          // completes the task.
                          if (--left > 0) {
                              CallForUnit(*context, std::move(set));
                              continue;
                          }
                          context->Call(std::move(set), [source](const ServerMessage& last) mutable {
                              if (last.ok) {
                                  source.SetResult(Unit{});
                              } else {
                                  source.SetError(last.message);
                              }
                          });
                      }
                  });
    return source.GetTask();
}

ListenerId NetworkDatabase::Watch(const std::string& path, ValueChangedHandler handler) {
    return m_context->AddWatch(path, std::move(handler));
}

void NetworkDatabase::Unwatch(ListenerId id) {
    m_context->RemoveWatch(id);
}

Task<CompareAndSetOutcome> NetworkDatabase::CompareAndSetJson(const std::string& path, const std::string& expectedJson,
                                                              const std::string& newJson) {
    // Parsed here only to travel as JSON; the server judges both as it would any write.
    Json expected = expectedJson.empty() ? Json() : Json::parse(expectedJson, nullptr, false);
    // Empty `expectedJson` stands for null, but an empty `newJson` gets no such reading: it fails
    // to parse and is refused below. To write null, pass the text "null".
    Json value = Json::parse(newJson, nullptr, false);
    if (expected.is_discarded() || value.is_discarded()) {
        return Task<CompareAndSetOutcome>::FromError("The value is not valid JSON.",
                                                     services::ErrorCode::InvalidArgument);
    }
    // Sent again after it was applied it would find its own value and look
    // refused, so one lost with the connection fails instead.
    return CallFor<CompareAndSetOutcome>(
        *m_context,
        Json{{"op", "compareAndSet"}, {"path", path}, {"expected", std::move(expected)}, {"value", std::move(value)}},
        [key = LastKey(path)](const Json& wire) { return OutcomeFromWire(wire, key); }, /*resendable=*/false);
}

Task<Unit> NetworkDatabase::OnDisconnectSet(const std::string& path, const DatabaseValue& value) {
    Json wire = ValueToWire(value);
    // Recorded before the request, so a reconnect that comes before the answer already knows of
    // this write.
    m_context->RememberOnDisconnect(path, wire);
    return CallForUnit(*m_context, Json{{"op", "onDisconnectSet"}, {"path", path}, {"value", std::move(wire)}});
}

Task<Unit> NetworkDatabase::CancelOnDisconnect(const std::string& path) {
    // Forgotten first, so a reconnect before the cancel is answered does not ask for the write
    // again.
    m_context->ForgetOnDisconnect(path);
    return CallForUnit(*m_context, Json{{"op", "onDisconnectCancel"}, {"path", path}});
}

}  // namespace online::network
