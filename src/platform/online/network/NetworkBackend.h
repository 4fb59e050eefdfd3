#pragma once
// The network back end: the game's online services on a starsquad-server
// (`starsquad --server ws://HOST:PORT`), behaving like the embedded one.

#include <memory>

#include "platform/online/Backend.h"
#include "platform/online/network/NetworkContext.h"

namespace online::network {

class NetworkDatabase;
class NetworkAuth;
class NetworkGameService;
class NetworkAnalytics;
class NetworkArena;

class NetworkBackend final : public Backend {
public:
    // Starts connecting at once; requests made before the connection is up wait for it.
    static services::Result<std::shared_ptr<NetworkBackend>> Open(NetworkOptions options);
    ~NetworkBackend() override;

    // Available once the server answers, UnavailableOther when it does not within 10 s.
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    AuthService& Auth() override;
    DatabaseReference RootReference() override;
    GameServiceClient& Games() override;
    AnalyticsClient& Analytics() override;
    ArenaClient& Arena() override;

    NetworkContext& Context() { return *m_context; }

private:
    explicit NetworkBackend(std::shared_ptr<NetworkContext> context);

    std::shared_ptr<NetworkContext> m_context;
    std::shared_ptr<NetworkDatabase> m_database;
    std::unique_ptr<NetworkAuth> m_auth;
    std::unique_ptr<NetworkGameService> m_games;
    std::unique_ptr<NetworkAnalytics> m_analytics;
    std::unique_ptr<NetworkArena> m_arena;
};

// Opens the network back end for `url` and makes it the default. Null (and
// logged) when the address is unusable. Call it on the main thread after the
// engine exists.
std::shared_ptr<Backend> StartNetworkBackend(const std::string& url, const std::string& deviceId,
                                             const std::string& deviceKey);

}  // namespace online::network
