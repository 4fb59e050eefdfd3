/*
 * Keeps the state that the embedded clients share and settles as whom, and in what order, their
 * work runs. A session change swaps the token under a mutex, then queues the old token's sign-out
 * and a new binding of each watch on the database worker. A watch goes from AddWatch through Bind
 * to the core, whose snapshots reach the handler through Deliver and the main thread's dispatcher.
 * Writes kept for the disconnect wait in a map until the destructor applies them, after both
 * workers have stopped.
 */
#include "platform/online/embedded/EmbeddedContext.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <type_traits>
#include <vector>

namespace online::embedded {

namespace {
// Hands one delivery to the main thread; it is dropped there if the
// listener was removed in the meantime.
void Deliver(const std::shared_ptr<WatchListener>& listener, ValueChangedEventArgs args) {
    const std::shared_ptr<engine::Dispatcher> dispatcher = listener->dispatcher.lock();
    if (!dispatcher) {
        spdlog::error("watch of {}: no main-thread dispatcher, delivery dropped", listener->path);
        return;
    }
    // The job shares ownership of the listener, so the handler still exists if RemoveWatch has
    // dropped it from the map. The flag is tested when the job runs, not when it is posted.
    dispatcher->Post([listener, args = std::move(args)] {
        if (listener->active.load(std::memory_order_acquire)) {
            listener->handler(args);
        }
    });
}
}  // namespace

EmbeddedContext::EmbeddedContext(std::shared_ptr<services::ServiceCore> core, std::string deviceId,
                                 std::string deviceKey, std::shared_ptr<engine::Dispatcher> dispatcher)
    : m_core(std::move(core)),
      m_deviceId(std::move(deviceId)),
      m_deviceKey(std::move(deviceKey)),
      m_dispatcher(std::move(dispatcher)),
      m_databaseWorker(std::make_unique<SerialWorker>("database")),
      m_serviceWorker(std::make_unique<SerialWorker>("services")) {}

// The service worker goes first because SetSession and ClearSession post to the database worker,
// which must still exist if a queued service job calls them. With both stopped, this thread can
// touch the listeners' watch ids.
EmbeddedContext::~EmbeddedContext() {
    // Finish the queued requests first: they use the core.
    m_serviceWorker.reset();
    m_databaseWorker.reset();
    try {
        // This client's connection ends here.
        ApplyOnDisconnect();
        std::lock_guard lock(m_watchMutex);
        for (auto& [id, listener] : m_watches) {
            listener->active.store(false, std::memory_order_release);
            if (listener->watch != 0) {
                m_core->Db().Unwatch(listener->watch);
            }
        }
    } catch (...) {
        // A destructor may not throw; what is left undone ends with the core.
        std::fputs("the embedded client could not end its connection cleanly\n", stderr);
    }
}

services::Caller EmbeddedContext::CurrentCaller() const {
    return CallerFor(SessionToken());
}

std::string EmbeddedContext::SessionToken() const {
    std::lock_guard lock(m_sessionMutex);
    return m_token;
}

// An empty token and one the core refuses both give the anonymous caller, so an expired session
// does not stop a request here: it goes on without an account.
services::Caller EmbeddedContext::CallerFor(const std::string& token) const {
    if (token.empty()) {
        return services::Caller::Anonymous();
    }
    services::Result<services::Caller> caller = m_core->Accounts().Authenticate(token);
    return caller ? caller.Value() : services::Caller::Anonymous();
}

void EmbeddedContext::RevokeAfterQueued(std::string token) {
    m_databaseWorker->Post([this, token = std::move(token)] {
        // Nobody waits for this sign-out; a session left open still expires.
        if (services::Status status = m_core->Accounts().SignOut(token); !status) {
            spdlog::error("revoking the previous session failed: {}", status.Message());
        }
    });
}

std::string EmbeddedContext::CurrentUserId() const {
    std::lock_guard lock(m_sessionMutex);
    return m_userId;
}

void EmbeddedContext::SetSession(const services::AuthSession& session) {
    std::string previous;
    {
        std::lock_guard lock(m_sessionMutex);
        previous = m_token;
        m_token = session.token;
        m_userId = session.uid;
    }
    // Setting the same token again must not sign it out, as it is still in use. Otherwise the
    // queue holds the earlier requests, then the revocation, then the new bindings.
    if (!previous.empty() && previous != session.token) {
        RevokeAfterQueued(std::move(previous));
    }
    RebindWatches();
}

void EmbeddedContext::ClearSession() {
    std::string previous;
    {
        std::lock_guard lock(m_sessionMutex);
        previous.swap(m_token);
        m_userId.clear();
    }
    if (previous.empty()) {
        return;
    }
    RevokeAfterQueued(std::move(previous));
    RebindWatches();
}

std::string EmbeddedContext::PlayerToken() const {
    std::lock_guard lock(m_sessionMutex);
    return m_playerToken;
}

// Kept apart from the account session: ClearSession leaves it as it is.
void EmbeddedContext::SetPlayerToken(std::string token) {
    std::lock_guard lock(m_sessionMutex);
    m_playerToken = std::move(token);
}

ListenerId EmbeddedContext::AddWatch(const std::string& path, ValueChangedHandler handler) {
    auto listener = std::make_shared<WatchListener>();
    listener->path = path;
    listener->handler = std::move(handler);
    listener->dispatcher = m_dispatcher ? m_dispatcher : engine::Dispatcher::Main();
    {
        std::lock_guard lock(m_watchMutex);
        listener->id = m_nextWatch++;
        m_watches.emplace(listener->id, listener);
    }
    // The listener is in the map before its Bind is queued, so a session change in between finds
    // it and queues another Bind, which replaces the first registration. The id is returned
    // without waiting for the core to accept the watch.
    m_databaseWorker->Post([this, listener] { Bind(listener); });
    return listener->id;
}

void EmbeddedContext::RemoveWatch(ListenerId id) {
    std::shared_ptr<WatchListener> listener;
    {
        std::lock_guard lock(m_watchMutex);
        auto found = m_watches.find(id);
        if (found == m_watches.end()) {
            return;
        }
        listener = found->second;
        m_watches.erase(found);
    }
    // No delivery runs after this, even one already posted to the main thread.
    listener->active.store(false, std::memory_order_release);
    // A Bind queued earlier either sees the cleared flag or registers first, in which case this
    // job removes that registration.
    m_databaseWorker->Post([this, listener] {
        if (listener->watch != 0) {
            m_core->Db().Unwatch(listener->watch);
            listener->watch = 0;
        }
    });
}

// Serves the first registration and later ones: the old watch is dropped before anything else, so
// a listener has at most one. The caller is looked up when this runs, not when AddWatch was
// called.
void EmbeddedContext::Bind(const std::shared_ptr<WatchListener>& listener) {
    if (listener->watch != 0) {
        m_core->Db().Unwatch(listener->watch);
        listener->watch = 0;
    }
    if (!listener->active.load(std::memory_order_acquire)) {
        return;
    }
    std::weak_ptr<WatchListener> weak = listener;
    services::Result<services::WatchId> watch =
        m_core->Db().Watch(CurrentCaller(), listener->path, [weak](const services::Snapshot& snapshot) {
            if (std::shared_ptr<WatchListener> target = weak.lock()) {
                Deliver(target, ValueChangedEventArgs{DataSnapshot(snapshot), std::nullopt});
            }
        });
    // A refused watch reports its error to the handler and leaves watch at 0. The listener stays
    // in the map, so the next session change tries again.
    if (!watch) {
        Deliver(listener, ValueChangedEventArgs{DataSnapshot(), DatabaseError{watch.Message()}});
        return;
    }
    listener->watch = watch.Value();
}

services::Status EmbeddedContext::Write(const services::Caller& caller, const std::string& path,
                                        const DatabaseValue& value) {
    services::Database& db = m_core->Db();
    return std::visit(
        [&](const auto& v) -> services::Status {
            using V = std::decay_t<decltype(v)>;
            // The branch is chosen at compile time, so PlainValue is built only from the plain
            // alternatives; monostate stands for a removal.
            if constexpr (std::is_same_v<V, std::monostate>) {
                return db.Remove(caller, path);
            } else if constexpr (std::is_same_v<V, ServerTimestamp>) {
                return db.SetServerTimestamp(caller, path);
            } else {
                return db.SetValue(caller, path, services::PlainValue(v));
            }
        },
        value);
}

void EmbeddedContext::KeepOnDisconnect(const services::Caller& caller, const std::string& path,
                                       const DatabaseValue& value) {
    std::lock_guard lock(m_disconnectMutex);
    // A second write kept for the same path replaces the first, its caller included.
    m_onDisconnect.insert_or_assign(path, DisconnectWrite{caller, value});
}

void EmbeddedContext::CancelOnDisconnect(const std::string& path) {
    std::lock_guard lock(m_disconnectMutex);
    for (auto it = m_onDisconnect.begin(); it != m_onDisconnect.end();) {
        const std::string& kept = it->first;
        // Matches the path itself and whatever lies below it. For path a/b, a/b/c matches because
        // the character at index 3 is a slash; a/bc shares the prefix but has c there, so it is
        // kept. An empty path matches everything.
        const bool below =
            path.empty() || kept == path ||
            (kept.size() > path.size() && kept.compare(0, path.size(), path) == 0 && kept[path.size()] == '/');
        it = below ? m_onDisconnect.erase(it) : std::next(it);
    }
}

void EmbeddedContext::ApplyOnDisconnect() {
    std::map<std::string, DisconnectWrite> writes;
    {
        std::lock_guard lock(m_disconnectMutex);
        // Taken out under the lock, written without it. The map's order puts a before a/b, so a
        // child's write follows its parent's and is not overwritten by it. A failed write is
        // logged and the rest go on.
        writes.swap(m_onDisconnect);
    }
    for (const auto& [path, write] : writes) {
        const services::Status status = Write(write.caller, path, write.value);
        if (!status) {
            spdlog::error("the write kept for the end of the connection at {} failed: {}", path, status.Message());
        }
    }
}

void EmbeddedContext::RebindWatches() {
    std::vector<std::shared_ptr<WatchListener>> listeners;
    {
        std::lock_guard lock(m_watchMutex);
        for (auto& [id, listener] : m_watches) {
            listeners.push_back(listener);
        }
    }
    // Posted from a copy, outside the lock. Bind skips a listener that was removed meanwhile.
    for (auto& listener : listeners) {
        m_databaseWorker->Post([this, listener] { Bind(listener); });
    }
}

}  // namespace online::embedded
