#pragma once
// The embedded back end: the hosted services' own code, in-process, on one
// SQLite file. The game's default.

#include <memory>
#include <string>

#include "platform/engine/Dispatcher.h"
#include "platform/online/Backend.h"
#include "services/ServiceCore.h"

namespace online::embedded {

class EmbeddedContext;
class EmbeddedAuth;
class EmbeddedGameService;
class EmbeddedAnalytics;
class EmbeddedArena;
class EmbeddedDatabase;

struct EmbeddedOptions {
    services::ServiceOptions service;
    // The device's unique id, which the one-device rule compares.
    std::string deviceId;
    // The secret only this device holds: it signs the game service's local player in.
    std::string deviceKey;
    // Where watch deliveries go; null: the running engine's dispatcher.
    std::shared_ptr<engine::Dispatcher> dispatcher;
};

class EmbeddedBackend final : public Backend {
public:
    static services::Result<std::shared_ptr<EmbeddedBackend>> Open(EmbeddedOptions options);
    // Another client of an open core, with its own session, as a second
    // device would be (tests of the one-device rule).
    static std::shared_ptr<EmbeddedBackend> Connect(std::shared_ptr<services::ServiceCore> core, std::string deviceId,
                                                    std::string deviceKey,
                                                    std::shared_ptr<engine::Dispatcher> dispatcher);
    ~EmbeddedBackend() override;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    AuthService& Auth() override;
    DatabaseReference RootReference() override;
    GameServiceClient& Games() override;
    AnalyticsClient& Analytics() override;
    ArenaClient& Arena() override;

    // The service core itself, for tools and tests acting as an operator.
    services::ServiceCore& Core();
    std::shared_ptr<services::ServiceCore> SharedCore();
    // Waits until every request made so far has been carried out and its
    // watch deliveries handed to the dispatcher (tests).
    void Flush();

private:
    explicit EmbeddedBackend(std::shared_ptr<EmbeddedContext> context);

    std::shared_ptr<EmbeddedContext> m_context;
    std::shared_ptr<EmbeddedDatabase> m_database;
    std::unique_ptr<EmbeddedAuth> m_auth;
    std::unique_ptr<EmbeddedGameService> m_games;
    std::unique_ptr<EmbeddedAnalytics> m_analytics;
    std::unique_ptr<EmbeddedArena> m_arena;
};

}  // namespace online::embedded
