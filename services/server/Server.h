#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "services/ServiceCore.h"
#include "services/server/Connection.h"
#include "services/server/MetricsEndpoint.h"
#include "services/server/RequestHandler.h"
#include "services/server/ServerHeartbeat.h"
#include "services/server/ServerMetrics.h"
#include "services/server/ServerOptions.h"

namespace services::server {

// starsquad-server in one object: the service core on its database, the
// WebSocket listener (TLS when given a certificate), the metrics port, the
// network threads and the service threads that run the requests.
class Server {
public:
    // Opens the database, binds the ports and starts serving.
    static Result<std::unique_ptr<Server>> Start(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::uint16_t Port() const { return m_port; }
    // -1 when the metrics port is off.
    int MetricsPort() const { return m_metricsPort; }
    ServiceCore& Core() { return *m_core; }
    ServerMetrics& Metrics() { return m_metrics; }

    // Stops accepting, closes every connection (making their on-disconnect
    // writes) and joins the threads. Idempotent.
    void Stop();

private:
    explicit Server(ServerOptions options);
    Status Open();
    void Accept();

    // Declared in the order they may be torn down backwards: the network
    // threads' io contexts go before the service pool, the TLS context and
    // the handler that the connections still waiting in them refer to.
    ServerOptions m_options;
    ServerMetrics m_metrics;
    std::unique_ptr<ServiceCore> m_core;
    std::unique_ptr<RequestHandler> m_handler;
    std::unique_ptr<ServerHeartbeat> m_heartbeat;  // shared databases only
    std::optional<boost::asio::ssl::context> m_tls;
    std::unique_ptr<boost::asio::thread_pool> m_servicePool;
    std::unique_ptr<ConnectionContext> m_connections;
    std::vector<std::unique_ptr<NetworkShard>> m_shards;  // one per network thread
    std::size_t m_nextShard = 0;                          // where the next connection goes (accept handler only)
    boost::asio::ip::tcp::acceptor m_acceptor;            // on the first shard
    // After a failed accept (no descriptors left): the wait before the next
    // one, and the failures not logged yet. Accept handler only.
    boost::asio::steady_timer m_acceptRetry;
    std::chrono::milliseconds m_acceptDelay{0};
    std::size_t m_acceptFailures = 0;
    std::chrono::steady_clock::time_point m_lastAcceptLog{};
    std::unique_ptr<MetricsEndpoint> m_metricsEndpoint;
    std::vector<std::thread> m_ioThreads;  // one per shard
    std::uint16_t m_port = 0;
    int m_metricsPort = -1;
    bool m_stopped = false;
};

}  // namespace services::server
