#pragma once
// References to nodes of the realtime tree and ordered queries of their
// children, shaped like a hosted realtime tree's client:
//
//   DatabaseReference users = backend.RootReference().Child("users");
//   users.Child(uid).Child("currency").SetValueAsync(std::int64_t{1500});
//   users.OrderByChild("arenaRating").StartAt(900).EndAt(1100).LimitToFirst(5).GetValueAsync();
//
// Every call returns at once; results arrive as tasks completing on worker threads.

#include <memory>
#include <string>
#include <string_view>

#include "platform/online/DatabaseClient.h"

namespace online {

class Query {
public:
    Query() = default;

    Query OrderByChild(std::string_view child) const;
    // Inclusive bounds on the ordering child's value.
    Query StartAt(PlainValue value) const;
    Query EndAt(PlainValue value) const;
    Query LimitToFirst(std::size_t count) const;

    // The children that match, in the query's order.
    Task<DataSnapshot> GetValueAsync() const;

    const std::string& Path() const { return m_path; }
    bool IsValid() const { return m_client != nullptr; }

protected:
    Query(std::shared_ptr<DatabaseClient> client, std::string path)
        : m_client(std::move(client)), m_path(std::move(path)) {}

    std::shared_ptr<DatabaseClient> m_client;
    std::string m_path;
    ChildQuery m_query;
};

class DatabaseReference : public Query {
public:
    DatabaseReference() = default;
    DatabaseReference(std::shared_ptr<DatabaseClient> client, std::string path)
        : Query(std::move(client), std::move(path)) {}

    // A node below this one; `path` may hold several keys ("users/abc").
    DatabaseReference Child(std::string_view path) const;
    // The last key of the path ("" for the root).
    std::string Key() const;

    Task<DataSnapshot> GetValueAsync() const;
    // A plain value, the server timestamp placeholder, or monostate to delete.
    Task<Unit> SetValueAsync(const DatabaseValue& value) const;
    // Replaces the node by the subtree the JSON text describes.
    Task<Unit> SetRawJsonValueAsync(const std::string& jsonText) const;
    // Replaces each named child (a path below this node) by its JSON text,
    // all in one write: either every child is written or none.
    Task<Unit> UpdateChildrenAsync(const services::ChildWrites& children) const;
    Task<Unit> RemoveValueAsync() const { return SetValueAsync(std::monostate{}); }
    // Replaces the node by `newJson` only while it still holds `expectedJson` ("" = absent).
    Task<CompareAndSetOutcome> CompareAndSetRawJsonValueAsync(const std::string& expectedJson,
                                                              const std::string& newJson) const;

    // Asks the back end to write `value` here when this client's connection
    // ends (see DatabaseClient::OnDisconnectSet), and to forget that again.
    Task<Unit> OnDisconnectSetValueAsync(const DatabaseValue& value) const;
    Task<Unit> CancelOnDisconnectAsync() const;

    // Watches this node; see DatabaseClient::Watch. Returns 0 when invalid.
    ListenerId SubscribeValueChanged(ValueChangedHandler handler) const;
    void UnsubscribeValueChanged(ListenerId id) const;
};

}  // namespace online
