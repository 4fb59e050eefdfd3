// Reads, ordered queries, writes, compare-and-set, watches and on-disconnect
// writes of the realtime tree.

#include <spdlog/spdlog.h>

#include "services/TreeLimits.h"
#include "services/protocol/WireValue.h"
#include "services/server/RequestFields.h"
#include "services/server/RequestHandler.h"

namespace services::server {

namespace {

// One change reaches every watcher of a node with the same snapshot: its
// wire text is made once per notifier thread, not once per watcher, and
// shared by the messages of all of them.
const std::shared_ptr<const std::string>& WireTextOf(const NodePtr& node) {
    // Each thread remembers just the last node it turned into text, which is enough when one
    // change is told to many watchers in a row.
    thread_local NodePtr lastNode;
    thread_local std::shared_ptr<const std::string> lastText;
    // The text is tested first because on a thread's first call lastNode is null, and so is the
    // pointer of an absent node: comparing nodes alone would return a null text. Nodes are
    // compared by pointer, so equal content in another node is converted again.
    if (!lastText || lastNode != node) {
        lastText = std::make_shared<const std::string>(protocol::NodeToWireText(node));
        lastNode = node;
    }
    // The reference is to the thread's own slot, which the next call with another node overwrites.
    // Whoever keeps the text must copy the shared pointer.
    return lastText;
}

// There are three outcomes: a value, an empty optional for a field that is missing or null, and an
// error for a field that is there but not plain.
Result<std::optional<PlainValue>> OptionalPlain(const nlohmann::json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        return std::optional<PlainValue>();
    }
    auto plain = protocol::PlainFromWire(*it);
    if (!plain) {
        return Status::Error(ErrorCode::InvalidArgument, std::string("\"") + name + "\" must be a plain value.");
    }
    return std::optional<PlainValue>(std::move(plain).Value());
}

// "" for an absent node, as the tree's compare-and-set takes it.
std::string ExpectedText(const nlohmann::json& value) {
    // dump() would turn null into the four letters "null", so the absent node needs its own case.
    return value.is_null() ? std::string() : value.dump();
}

}  // namespace

RequestHandler::Response RequestHandler::Read(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    // Client requests reach the tree as the session's caller; only the bookkeeping of
    // on-disconnect writes further down uses the operator.
    auto snapshot = m_core.Db().Read(session.caller, path.Value());
    if (!snapshot) {
        return snapshot.GetStatus();
    }
    return protocol::NodeToWire(snapshot->GetNode());
}

RequestHandler::Response RequestHandler::QueryChildren(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    auto child = TextField(request.body, "orderByChild");
    auto startAt = OptionalPlain(request.body, "startAt");
    auto endAt = OptionalPlain(request.body, "endAt");
    auto limit = OptionalIntegerField(request.body, "limitToFirst");
    // All five fields are read before any is judged. The loop then returns the first failure in
    // the order listed, so a request with a bad path and a bad limit is told about the path.
    if (!path || !child || !startAt || !endAt || !limit) {
        for (const Status* status :
             {&path.GetStatus(), &child.GetStatus(), &startAt.GetStatus(), &endAt.GetStatus(), &limit.GetStatus()}) {
            if (!status->IsOk()) {
                return *status;
            }
        }
    }
    ChildQuery query;
    query.orderByChild = child.Value();
    query.startAt = startAt.Value();
    query.endAt = endAt.Value();
    if (limit.Value()) {
        // Must come before the cast to an unsigned size, where -1 would turn into an enormous
        // limit. A missing limit leaves the query's own default.
        if (*limit.Value() < 0) {
            return Status::Error(ErrorCode::InvalidArgument, "\"limitToFirst\" must not be negative.");
        }
        query.limitToFirst = static_cast<std::size_t>(*limit.Value());
    }
    auto snapshot = m_core.Db().Query(session.caller, path.Value(), query);
    if (!snapshot) {
        return snapshot.GetStatus();
    }
    return protocol::NodeToWire(snapshot->GetNode());
}

RequestHandler::Response RequestHandler::Set(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    const nlohmann::json& value = ValueField(request.body, "value");
    Status status;
    // Null means delete, so it is handled before the other kinds of value.
    if (value.is_null()) {
        status = m_core.Db().Remove(session.caller, path.Value());
    } else if (value.is_object() || value.is_array()) {
        // Subtrees, and the server timestamp placeholder {".sv":"timestamp"}.
        status = m_core.Db().SetJson(session.caller, path.Value(), value.dump());
    } else {
        // What is left here is a string, a number or a boolean, stored as a single leaf without
        // going through JSON text.
        auto plain = protocol::PlainFromWire(value);
        if (!plain) {
            return plain.GetStatus();
        }
        status = m_core.Db().SetValue(session.caller, path.Value(), plain.Value());
    }
    if (!status) {
        return status;
    }
    // A default-built JSON value is null: the answer of a write that succeeded and has nothing to
    // report.
    return nlohmann::ordered_json();
}

RequestHandler::Response RequestHandler::Update(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    const nlohmann::json& values = ValueField(request.body, "values");
    if (!values.is_object() || values.empty()) {
        return Status::Error(ErrorCode::InvalidArgument, "\"values\" must be an object with at least one child");
    }
    services::ChildWrites children;
    for (const auto& [child, value] : values.items()) {
        // Each child travels as JSON text, so it may be a whole subtree, and a null child is
        // passed on as the text "null". All of them go into one Update call below, not one write
        // per child.
        children.emplace_back(child, value.dump());
    }
    if (Status status = m_core.Db().Update(session.caller, path.Value(), children); !status) {
        return status;
    }
    return nlohmann::ordered_json();
}

RequestHandler::Response RequestHandler::CompareAndSet(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    // The two values are converted differently: a null "expected" becomes the empty text for an
    // absent node, while a null "value" is sent as the JSON text "null".
    auto outcome =
        m_core.Db().CompareAndSet(session.caller, path.Value(), ExpectedText(ValueField(request.body, "expected")),
                                  ValueField(request.body, "value").dump());
    if (!outcome) {
        return outcome.GetStatus();
    }
    // A comparison that did not match is still a successful request. The client sees it in
    // "applied" and can use "current" for its next try.
    return nlohmann::ordered_json{{"applied", outcome->applied},
                                  {"current", protocol::NodeToWire(outcome->current.GetNode())}};
}

Status RequestHandler::Register(ClientSession& session, std::int64_t watchKey, ClientWatch& watch) {
    // The callback holds the channel weakly, so a watch does not keep a closed connection's
    // channel alive; once the channel is gone, the callback does nothing.
    std::weak_ptr<ClientChannel> channel = session.channel;
    // A plain pointer goes into the callback, so the metrics must outlive every watch registered
    // here.
    ServerMetrics* metrics = &m_metrics;
    auto id = m_core.Db().Watch(session.caller, watch.path, [channel, watchKey, metrics](const Snapshot& snapshot) {
        if (auto open = channel.lock()) {
            metrics->eventsSent.fetch_add(1, std::memory_order_relaxed);
            // The client's own watch key goes with the event, since it does not know the
            // database's watch id. The text is shared with the other watchers of the same node.
            open->SendEvent(OutgoingMessage::ValueEvent(watchKey, WireTextOf(snapshot.GetNode())));
        }
    });
    if (!id) {
        return id.GetStatus();
    }
    // The database's id is kept because Unwatch and DropWatches need it. The gauge rises only
    // after success, so that each later decrease has its matching increase.
    watch.watch = id.Value();
    m_metrics.watchesActive.fetch_add(1, std::memory_order_relaxed);
    return Status::Ok();
}

RequestHandler::Response RequestHandler::Watch(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    if (session.watches.size() >= m_limits.maxWatches) {
        return Status::Error(ErrorCode::LimitExceeded, "Too many watches on one connection (at most " +
                                                           std::to_string(m_limits.maxWatches) + ").");
    }
    // The request id doubles as the key of the watch, so it must be unique among the connection's
    // open watches. It may be used again after Unwatch.
    if (session.watches.contains(request.id)) {
        return Status::Error(ErrorCode::AlreadyExists, "A watch with this request id exists.");
    }
    // The 0 only holds the place until Register fills in the database's id.
    ClientWatch watch{path.Value(), 0};
    if (Status status = Register(session, request.id, watch); !status) {
        return status;
    }
    // Stored only after registration succeeded, so a failure leaves no entry behind. The callback
    // needs just the channel and the key, and does not rely on this entry being there yet.
    session.watches.emplace(request.id, std::move(watch));
    return nlohmann::ordered_json();
}

RequestHandler::Response RequestHandler::Unwatch(ClientSession& session, const protocol::Request& request) {
    // This is the id of the request that opened the watch, not the database's id.
    auto key = IntegerField(request.body, "watch");
    if (!key) {
        return key.GetStatus();
    }
    auto it = session.watches.find(key.Value());
    if (it == session.watches.end()) {
        return Status::Error(ErrorCode::NotFound, "No such watch.");
    }
    // The database's watch ends before the entry is erased, because the entry holds the only id it
    // can be ended with.
    m_core.Db().Unwatch(it->second.watch);
    m_metrics.watchesActive.fetch_sub(1, std::memory_order_relaxed);
    session.watches.erase(it);
    if (auto channel = session.channel.lock()) {
        // The key is taken from the request field, as the iterator is no longer valid after the
        // erase.
        channel->SendEvent(OutgoingMessage(protocol::CancelledEvent(key.Value(), "unwatched")));
    }
    return nlohmann::ordered_json();
}

// Ends all watches of a session without sending cancelled events, unlike Unwatch. The map is
// cleared after the loop because erasing entries during it would upset the iteration. A second
// call finds nothing and changes nothing.
void RequestHandler::DropWatches(ClientSession& session) {
    for (const auto& [key, watch] : session.watches) {
        m_core.Db().Unwatch(watch.watch);
        m_metrics.watchesActive.fetch_sub(1, std::memory_order_relaxed);
    }
    session.watches.clear();
}

RequestHandler::Response RequestHandler::OnDisconnectSet(ClientSession& session, const protocol::Request& request) {
    // An anonymous caller could leave writes behind on connections it never
    // answers for: the pending writes are kept (and made) for accounts only.
    if (!session.caller.IsSignedIn()) {
        return Status::Error(ErrorCode::Unauthenticated, "Sign in before leaving on-disconnect writes.");
    }
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    auto parsed = ParsePath(path.Value());
    if (!parsed) {
        return parsed.GetStatus();
    }
    // The limit applies to the value as it is written out again, which can differ in length from
    // what the client sent.
    std::string json = ValueField(request.body, "value").dump();
    if (json.size() > m_limits.maxMessageBytes) {
        return Status::Error(ErrorCode::LimitExceeded, "On-disconnect value too large.");
    }
    // Parsed and turned back into text, so the comparison below works on one form of the path.
    const std::string normal = PathToText(parsed.Value());
    // A new write takes the place of an older one at the same path. Removing that first keeps the
    // count right: with 16 writes and a limit of 16, replacing one leaves 15 and passes, while a
    // write at a new path is refused.
    std::erase_if(session.onDisconnect, [&](const OnDisconnectWrite& write) { return write.path == normal; });
    if (session.onDisconnect.size() >= m_limits.maxOnDisconnectWrites) {
        return Status::Error(ErrorCode::LimitExceeded, "Too many on-disconnect writes on one connection.");
    }
    session.onDisconnect.push_back({normal, std::move(json)});
    // Success is answered only after the list is stored, so that ApplyLeftoverOnDisconnectWrites
    // can find the write if this process never gets to make it.
    if (Status status = PersistOnDisconnect(session); !status) {
        session.onDisconnect.pop_back();
        return status;
    }
    return nlohmann::ordered_json();
}

RequestHandler::Response RequestHandler::OnDisconnectCancel(ClientSession& session, const protocol::Request& request) {
    auto path = TextField(request.body, "path");
    if (!path) {
        return path.GetStatus();
    }
    auto parsed = ParsePath(path.Value());
    if (!parsed) {
        return parsed.GetStatus();
    }
    // Cancels the writes at the node and below it, like a hosted tree's cancel.
    const std::size_t dropped = std::erase_if(session.onDisconnect, [&](const OnDisconnectWrite& write) {
        // A stored path that does not parse counts as no match, and its write stays.
        auto at = ParsePath(write.path);
        return at && IsPrefixOf(parsed.Value(), at.Value());
    });
    // With nothing dropped the stored list is still right, so the database is left alone and the
    // cancel succeeds anyway.
    if (dropped > 0) {
        if (Status status = PersistOnDisconnect(session); !status) {
            return status;
        }
    }
    return nlohmann::ordered_json();
}

// One node per connection below one per server, such as serverOnDisconnect/main/7. A single read
// of the server's node therefore finds the writes of all its connections.
std::string RequestHandler::PendingNode(std::uint64_t connectionId) const {
    return "serverOnDisconnect/" + m_serverId + "/" + std::to_string(connectionId);
}

Status RequestHandler::PersistOnDisconnect(const ClientSession& session) {
    // Under a top-level node that only the operator may touch (the rules'
    // default); values as JSON text, so no limit of the tree's keys applies to them.
    if (session.onDisconnect.empty()) {
        // The last write is gone, so the connection's node goes too instead of staying behind
        // empty.
        return m_core.Db().Remove(Caller::Operator(), PendingNode(session.connectionId));
    }
    nlohmann::json writes = nlohmann::json::object();
    for (std::size_t i = 0; i < session.onDisconnect.size(); ++i) {
        // The whole list is written each time, under the keys "0", "1" and so on. The uid is
        // stored with each write because the session is gone when another process makes it and has
        // to find the account again.
        writes[std::to_string(i)] = {{"path", session.onDisconnect[i].path},
                                     {"json", session.onDisconnect[i].json},
                                     {"uid", session.caller.Uid()}};
    }
    return m_core.Db().SetJson(Caller::Operator(), PendingNode(session.connectionId), writes.dump());
}

void RequestHandler::ApplyLeftoverOnDisconnectWrites() {
    ApplyLeftoverOnDisconnectWrites(m_serverId);
}

// Takes in every connection stored under the server id and removes the node at the end. Calling it
// for a server that still has open connections would make their pending writes too early.
void RequestHandler::ApplyLeftoverOnDisconnectWrites(const std::string& serverId) {
    const std::string node = "serverOnDisconnect/" + serverId;
    auto left = m_core.Db().Read(Caller::Operator(), node);
    if (!left || !left->Exists()) {
        return;
    }
    std::size_t applied = 0;
    // The node is removed only after this loop, so a process that dies half way leaves the writes
    // stored. A later run may then make some of them a second time.
    for (const Snapshot& connection : left->Children()) {
        for (const Snapshot& write : connection.Children()) {
            const auto path = write.Child("path").Value();
            const auto json = write.Child("json").Value();
            const auto uid = write.Child("uid").Value();
            // All three parts must be present and be text, which the std::get calls below rely on.
            // An incomplete entry is skipped and disappears with the node.
            if (!path || !json || !uid || !std::holds_alternative<std::string>(*path) ||
                !std::holds_alternative<std::string>(*json) || !std::holds_alternative<std::string>(*uid)) {
                continue;
            }
            const std::string& account = std::get<std::string>(*uid);
            // An empty uid stands for the anonymous caller. Otherwise the caller is built anew
            // from the account, and when that fails the write is passed over.
            auto caller =
                account.empty() ? Result<Caller>(Caller::Anonymous()) : m_core.Accounts().CallerOfAccount(account);
            if (!caller) {
                continue;
            }
            // Made as the account that left the write, not as the operator, although the operator
            // read the list. A write that fails is not tried again and is missing from the logged
            // count.
            if (m_core.Db().SetJson(caller.Value(), std::get<std::string>(*path), std::get<std::string>(*json))) {
                ++applied;
            }
        }
    }
    (void)m_core.Db().Remove(Caller::Operator(), node);
    spdlog::info("event=leftover_on_disconnect_applied server_id={} writes={}", serverId, applied);
}

}  // namespace services::server
