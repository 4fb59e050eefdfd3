/*
 * Wires up one client of the embedded services and gives out its parts. Open starts a service core
 * and passes it to Connect, which builds the context and the backend on top; Connect alone adds a
 * further client to a core already open. The database, auth, games, analytics and arena objects
 * share that one context, and so its session and its two workers.
 */
#include "platform/online/embedded/EmbeddedBackend.h"

#include "platform/online/embedded/EmbeddedArena.h"
#include "platform/online/embedded/EmbeddedContext.h"
#include "platform/online/embedded/EmbeddedDatabase.h"
#include "platform/online/embedded/EmbeddedServices.h"

namespace online::embedded {

services::Result<std::shared_ptr<EmbeddedBackend>> EmbeddedBackend::Open(EmbeddedOptions options) {
    auto core = services::ServiceCore::Open(options.service);
    if (!core) {
        return core.GetStatus();
    }
    return Connect(std::shared_ptr<services::ServiceCore>(std::move(core).Value()), std::move(options.deviceId),
                   std::move(options.deviceKey), std::move(options.dispatcher));
}

std::shared_ptr<EmbeddedBackend> EmbeddedBackend::Connect(std::shared_ptr<services::ServiceCore> core,
                                                          std::string deviceId, std::string deviceKey,
                                                          std::shared_ptr<engine::Dispatcher> dispatcher) {
    auto context = std::make_shared<EmbeddedContext>(std::move(core), std::move(deviceId), std::move(deviceKey),
                                                     std::move(dispatcher));
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<EmbeddedBackend>(new EmbeddedBackend(std::move(context)));
}

// Members are initialised in the order the header declares them, so m_context must stay first: the
// others are built from it, and the parameter is empty after the move.
EmbeddedBackend::EmbeddedBackend(std::shared_ptr<EmbeddedContext> context)
    : m_context(std::move(context)),
      m_database(std::make_shared<EmbeddedDatabase>(m_context)),
      m_auth(std::make_unique<EmbeddedAuth>(m_context)),
      m_games(std::make_unique<EmbeddedGameService>(m_context)),
      m_analytics(std::make_unique<EmbeddedAnalytics>(m_context)),
      m_arena(std::make_unique<EmbeddedArena>(m_context)) {}

// Defaulted here because the header only declares the types its unique_ptr members hold, and
// deleting them needs the full definitions.
EmbeddedBackend::~EmbeddedBackend() = default;

Task<DependencyStatus> EmbeddedBackend::CheckAndFixDependenciesAsync() {
    // The core opened (and migrated) its file already; report from a worker
    // like any other result.
    TaskSource<DependencyStatus> source;
    m_context->ServiceWorker().Post([source]() mutable { source.SetResult(DependencyStatus::Available); });
    return source.GetTask();
}

AuthService& EmbeddedBackend::Auth() {
    return *m_auth;
}

DatabaseReference EmbeddedBackend::RootReference() {
    return DatabaseReference(m_database, "");
}

GameServiceClient& EmbeddedBackend::Games() {
    return *m_games;
}

AnalyticsClient& EmbeddedBackend::Analytics() {
    return *m_analytics;
}

ArenaClient& EmbeddedBackend::Arena() {
    return *m_arena;
}

services::ServiceCore& EmbeddedBackend::Core() {
    return m_context->Core();
}

std::shared_ptr<services::ServiceCore> EmbeddedBackend::SharedCore() {
    return m_context->SharedCore();
}

// The order matters: a session change made on the service worker queues a revocation and watch
// bindings on the database worker, and jobs there can cause deliveries. Flushing the database
// worker first could miss them.
void EmbeddedBackend::Flush() {
    m_context->ServiceWorker().Flush();
    m_context->DatabaseWorker().Flush();
    m_context->Core().Db().WaitForDeliveries();
}

}  // namespace online::embedded
