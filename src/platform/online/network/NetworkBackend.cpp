/*
 * Builds the online services on top of one NetworkContext and hands them out through the Backend
 * interface. StartNetworkBackend fills in the options, Open starts the context, and the
 * constructor gives that same context to every client, so they share one connection and one
 * session. A bad address stops this chain before a backend exists.
 */
#include "platform/online/network/NetworkBackend.h"

#include <spdlog/spdlog.h>

#include "platform/online/network/NetworkArena.h"
#include "platform/online/network/NetworkClients.h"

namespace online::network {

services::Result<std::shared_ptr<NetworkBackend>> NetworkBackend::Open(NetworkOptions options) {
    auto context = NetworkContext::Start(std::move(options));
    if (!context) {
        return context.GetStatus();
    }
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new.
    return std::shared_ptr<NetworkBackend>(new NetworkBackend(std::move(context).Value()));
}

// The context comes first because each client is built from it.
NetworkBackend::NetworkBackend(std::shared_ptr<NetworkContext> context)
    : m_context(std::move(context)),
      m_database(std::make_shared<NetworkDatabase>(m_context)),
      m_auth(std::make_unique<NetworkAuth>(m_context)),
      m_games(std::make_unique<NetworkGameService>(m_context)),
      m_analytics(std::make_unique<NetworkAnalytics>(m_context)),
      m_arena(std::make_unique<NetworkArena>(m_context)) {}

NetworkBackend::~NetworkBackend() = default;

// Sends a ping and sets a ten second deadline beside it. A ping made while the connection is down
// waits in the queue, so an unreachable server is reported by the deadline.
Task<DependencyStatus> NetworkBackend::CheckAndFixDependenciesAsync() {
    TaskSource<DependencyStatus> source;
    m_context->Call(nlohmann::ordered_json{{"op", "ping"}},
                    [source](const services::protocol::ServerMessage& message) mutable {
                        // A refused ping counts as unavailable too, even though the server did
                        // answer.
                        source.SetResult(message.ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
                    });
    // The first of the answer and the deadline finishes the task.
    m_context->RunAfter(std::chrono::seconds(10),
                        [source]() mutable { source.SetResult(DependencyStatus::UnavailableOther); });
    return source.GetTask();
}

AuthService& NetworkBackend::Auth() {
    return *m_auth;
}

DatabaseReference NetworkBackend::RootReference() {
    // The reference takes a share of the database, which is why that client is held by shared_ptr
    // while the others are unique. The empty path is the root of the tree.
    return DatabaseReference(m_database, "");
}

GameServiceClient& NetworkBackend::Games() {
    return *m_games;
}

AnalyticsClient& NetworkBackend::Analytics() {
    return *m_analytics;
}

ArenaClient& NetworkBackend::Arena() {
    return *m_arena;
}

std::shared_ptr<Backend> StartNetworkBackend(const std::string& url, const std::string& deviceId,
                                             const std::string& deviceKey) {
    NetworkOptions options;
    options.url = url;
    options.deviceId = deviceId;
    options.deviceKey = deviceKey;
    options.dispatcher = engine::Dispatcher::Main();
    auto backend = NetworkBackend::Open(std::move(options));
    // Reached when Open refuses the options. A server that is merely down does not end up here,
    // since connecting goes on in the background.
    if (!backend) {
        spdlog::error("cannot use the server {}: {}", url, backend.Message());
        return nullptr;
    }
    // The default is replaced only after a successful start, so a failure leaves the earlier
    // default in place.
    Backend::SetDefault(backend.Value());
    return backend.Value();
}

}  // namespace online::network
