#pragma once
// Shared state of the embedded back end: the service core, the signed-in
// session, the workers that carry out requests and the watches. Every client
// object holds it, so it lives as long as any reference or service handle.
// Work queued on the workers refers to it by plain pointer: the workers are
// stopped before anything else of it goes.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Dispatcher.h"
#include "platform/online/DatabaseClient.h"
#include "platform/online/Executor.h"
#include "services/ServiceCore.h"

namespace online::embedded {

struct WatchListener {
    ListenerId id = 0;
    std::string path;
    ValueChangedHandler handler;
    // Weak: work waiting in the dispatcher holds the listener.
    std::weak_ptr<engine::Dispatcher> dispatcher;
    std::atomic<bool> active{true};
    services::WatchId watch = 0;  // touched only on the database worker
};

class EmbeddedContext {
public:
    EmbeddedContext(std::shared_ptr<services::ServiceCore> core, std::string deviceId, std::string deviceKey,
                    std::shared_ptr<engine::Dispatcher> dispatcher);
    ~EmbeddedContext();

    services::ServiceCore& Core() { return *m_core; }
    std::shared_ptr<services::ServiceCore> SharedCore() { return m_core; }
    const std::string& DeviceId() const { return m_deviceId; }
    const std::string& DeviceKey() const { return m_deviceKey; }

    // Requests to the tree, in order.
    SerialWorker& DatabaseWorker() { return *m_databaseWorker; }
    // Accounts (password hashing is slow), game service and analytics.
    SerialWorker& ServiceWorker() { return *m_serviceWorker; }

    // The caller the current session stands for (anonymous when signed out
    // or when the session has expired).
    services::Caller CurrentCaller() const;
    // The session as it stands when a request is made, and the caller it
    // stands for when the request is carried out: a request made before a
    // sign-out still runs as the account that made it (the old session is
    // revoked only after the requests queued before it).
    std::string SessionToken() const;
    services::Caller CallerFor(const std::string& token) const;
    std::string CurrentUserId() const;
    void SetSession(const services::AuthSession& session);
    void ClearSession();

    // Game-service player token of this device (empty until signed in).
    std::string PlayerToken() const;
    void SetPlayerToken(std::string token);

    ListenerId AddWatch(const std::string& path, ValueChangedHandler handler);
    void RemoveWatch(ListenerId id);

    // One write of a plain value, a server timestamp or a removal.
    services::Status Write(const services::Caller& caller, const std::string& path, const DatabaseValue& value);

    // Writes made when this client's connection ends (the context shuts
    // down), as the caller current when each was kept. On the database worker.
    void KeepOnDisconnect(const services::Caller& caller, const std::string& path, const DatabaseValue& value);
    void CancelOnDisconnect(const std::string& path);

private:
    struct DisconnectWrite {
        services::Caller caller;
        DatabaseValue value;
    };
    void ApplyOnDisconnect();

    // On the database worker: (re)registers a watch for the current caller.
    void Bind(const std::shared_ptr<WatchListener>& listener);
    // Watches are registered for a caller; a change of session registers them again.
    void RebindWatches();
    // Ends a replaced session once the tree requests made before have run.
    void RevokeAfterQueued(std::string token);

    std::shared_ptr<services::ServiceCore> m_core;
    std::string m_deviceId;
    std::string m_deviceKey;
    std::shared_ptr<engine::Dispatcher> m_dispatcher;

    mutable std::mutex m_sessionMutex;
    std::string m_token;
    std::string m_userId;
    std::string m_playerToken;

    std::mutex m_watchMutex;
    std::map<ListenerId, std::shared_ptr<WatchListener>> m_watches;
    ListenerId m_nextWatch = 1;

    std::mutex m_disconnectMutex;
    std::map<std::string, DisconnectWrite> m_onDisconnect;

    std::unique_ptr<SerialWorker> m_databaseWorker;
    std::unique_ptr<SerialWorker> m_serviceWorker;
};

}  // namespace online::embedded
