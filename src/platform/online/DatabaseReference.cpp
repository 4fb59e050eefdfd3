/*
 * Turns calls on paths and queries into requests to a shared DatabaseClient. Builder calls and
 * Child return new objects that share the client and leave the original unchanged; nothing is sent
 * until a request method runs. Without a client, task-returning calls give a failed task and
 * watches give id 0, so a default-constructed reference can be used without a null check. The
 * client's optional operations also get their refusing defaults here.
 */
#include "platform/online/DatabaseReference.h"

namespace online {

namespace {
const char* const NoDatabase = "The online database is not available.";
const char* const NoDisconnectWrites = "This online database keeps no writes for a lost connection.";
const char* const NoConditionalWrites = "This online database has no conditional writes.";
}  // namespace

// Works on a copy, as the other builder calls do, so one base query can be refined in several
// ways. Setting the same option again replaces the earlier value.
Query Query::OrderByChild(std::string_view child) const {
    Query next = *this;
    next.m_query.orderByChild = std::string(child);
    return next;
}

Query Query::StartAt(PlainValue value) const {
    Query next = *this;
    next.m_query.startAt = std::move(value);
    return next;
}

Query Query::EndAt(PlainValue value) const {
    Query next = *this;
    next.m_query.endAt = std::move(value);
    return next;
}

Query Query::LimitToFirst(std::size_t count) const {
    Query next = *this;
    next.m_query.limitToFirst = count;
    return next;
}

Task<DataSnapshot> Query::GetValueAsync() const {
    if (!m_client) {
        return Task<DataSnapshot>::FromError(NoDatabase);
    }
    return m_client->Query(m_path, m_query);
}

// The separator goes in only when both sides have text: "users" with "abc/currency" gives
// "users/abc/currency", the root with "users" gives "users" without a leading slash, and an empty
// path gives the same node. The result starts with no query options.
DatabaseReference DatabaseReference::Child(std::string_view path) const {
    std::string joined = m_path;
    if (!joined.empty() && !path.empty()) {
        joined += '/';
    }
    joined += path;
    return DatabaseReference(m_client, std::move(joined));
}

// For "users/abc" the last slash is at index 5, so the key is "abc". A path without a slash is its
// own key, which also gives "" for the root.
std::string DatabaseReference::Key() const {
    const auto slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

// Hides the version in Query and is not virtual, so the static type decides: a reference reads the
// whole node, while the Query returned by OrderByChild and the like sends its options along.
Task<DataSnapshot> DatabaseReference::GetValueAsync() const {
    if (!m_client) {
        return Task<DataSnapshot>::FromError(NoDatabase);
    }
    return m_client->Read(m_path);
}

Task<Unit> DatabaseReference::SetValueAsync(const DatabaseValue& value) const {
    if (!m_client) {
        return Task<Unit>::FromError(NoDatabase);
    }
    return m_client->Set(m_path, value);
}

Task<Unit> DatabaseReference::SetRawJsonValueAsync(const std::string& jsonText) const {
    if (!m_client) {
        return Task<Unit>::FromError(NoDatabase);
    }
    return m_client->SetJson(m_path, jsonText);
}

Task<Unit> DatabaseReference::UpdateChildrenAsync(const services::ChildWrites& children) const {
    if (!m_client) {
        return Task<Unit>::FromError(NoDatabase);
    }
    return m_client->UpdateJson(m_path, children);
}

Task<CompareAndSetOutcome> DatabaseReference::CompareAndSetRawJsonValueAsync(const std::string& expectedJson,
                                                                             const std::string& newJson) const {
    if (!m_client) {
        return Task<CompareAndSetOutcome>::FromError(NoDatabase);
    }
    return m_client->CompareAndSetJson(m_path, expectedJson, newJson);
}

// Used by clients that do not override it; the refusal arrives as a failed task, unlike a value
// mismatch, which is reported through the outcome's applied flag.
Task<CompareAndSetOutcome> DatabaseClient::CompareAndSetJson(const std::string& /*path*/,
                                                             const std::string& /*expectedJson*/,
                                                             const std::string& /*newJson*/) {
    return Task<CompareAndSetOutcome>::FromError(NoConditionalWrites);
}

Task<Unit> DatabaseReference::OnDisconnectSetValueAsync(const DatabaseValue& value) const {
    if (!m_client) {
        return Task<Unit>::FromError(NoDatabase);
    }
    return m_client->OnDisconnectSet(m_path, value);
}

Task<Unit> DatabaseReference::CancelOnDisconnectAsync() const {
    if (!m_client) {
        return Task<Unit>::FromError(NoDatabase);
    }
    return m_client->CancelOnDisconnect(m_path);
}

Task<Unit> DatabaseClient::OnDisconnectSet(const std::string& /*path*/, const DatabaseValue& /*value*/) {
    return Task<Unit>::FromError(NoDisconnectWrites);
}

Task<Unit> DatabaseClient::CancelOnDisconnect(const std::string& /*path*/) {
    return Task<Unit>::FromError(NoDisconnectWrites);
}

// Zero stands for "no watch", and UnsubscribeValueChanged ignores it, so a caller may hand back
// whatever id it got here.
ListenerId DatabaseReference::SubscribeValueChanged(ValueChangedHandler handler) const {
    return m_client ? m_client->Watch(m_path, std::move(handler)) : 0;
}

void DatabaseReference::UnsubscribeValueChanged(ListenerId id) const {
    if (m_client && id != 0) {
        m_client->Unwatch(id);
    }
}

}  // namespace online
