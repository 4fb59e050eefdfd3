#pragma once
// What references and queries ask of a database back end. The embedded client
// serves it from the in-process service core; a network client can serve it
// over a connection to the server without the game noticing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/online/DataSnapshot.h"
#include "platform/online/DatabaseValue.h"
#include "platform/online/Task.h"
#include "services/api/ChildQuery.h"
#include "services/api/ChildWrites.h"

namespace online {

struct DatabaseError {
    std::string message;
};

// One watch delivery. When `error` is set the watch was refused or failed and
// `snapshot` is empty.
struct ValueChangedEventArgs {
    DataSnapshot snapshot;
    std::optional<DatabaseError> error;
};

// What a conditional write found: whether it wrote, and the node as it then stood.
struct CompareAndSetOutcome {
    bool applied = false;
    DataSnapshot current;
};

using ValueChangedHandler = std::function<void(const ValueChangedEventArgs&)>;
using ListenerId = std::uint64_t;
using ChildQuery = services::ChildQuery;

class DatabaseClient {
public:
    virtual ~DatabaseClient() = default;

    // Requests of one client are carried out in the order they were made.
    virtual Task<DataSnapshot> Read(const std::string& path) = 0;
    virtual Task<DataSnapshot> Query(const std::string& path, const ChildQuery& query) = 0;
    virtual Task<Unit> Set(const std::string& path, const DatabaseValue& value) = 0;
    virtual Task<Unit> SetJson(const std::string& path, const std::string& jsonText) = 0;
    // Writes every (child path, JSON text) below `path` at once: all or none.
    virtual Task<Unit> UpdateJson(const std::string& path, const services::ChildWrites& children) = 0;

    // The handler runs on the main thread (through the engine's dispatcher):
    // first with the node's current value, then after every change at or
    // below it. After Unwatch (called on the main thread) it never runs again.
    virtual ListenerId Watch(const std::string& path, ValueChangedHandler handler) = 0;
    virtual void Unwatch(ListenerId id) = 0;

    // A write the back end keeps for this client and makes, as the account
    // signed in when it was asked for, once the client's connection ends; a
    // later one for the same path replaces it. Cancelling drops the kept
    // writes at the path and below. A back end without connections refuses.
    virtual Task<Unit> OnDisconnectSet(const std::string& path, const DatabaseValue& value);
    virtual Task<Unit> CancelOnDisconnect(const std::string& path);

    // Writes `newJson` only when the node's value is `expectedJson` ("" = absent);
    // otherwise writes nothing and gives the value it holds. A back end
    // without conditional writes refuses.
    virtual Task<CompareAndSetOutcome> CompareAndSetJson(const std::string& path, const std::string& expectedJson,
                                                         const std::string& newJson);
};

}  // namespace online
