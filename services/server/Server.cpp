/*
 * Builds the server in dependency order and takes it down again. Open sets up the core, the
 * request handler, the service pool and the listeners, and starts the network threads last, so no
 * accept completes before everything a connection refers to exists. The first shard carries the
 * acceptor, its retry timer and the metrics endpoint, while accepted sockets go to the shards in
 * turn. Stop closes the connections while the network threads still run, then joins those threads,
 * then the service pool.
 */
#include "services/server/Server.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include "services/Storage.h"
#include "services/TreeLimits.h"

namespace services::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Makes at least one shard even for a count of 0 or below, since the constructor takes the front
// one. Each is held by pointer, so references to a shard stay valid when the vector moves its
// elements.
std::vector<std::unique_ptr<NetworkShard>> MakeShards(int count) {
    std::vector<std::unique_ptr<NetworkShard>> shards;
    for (int i = 0; i < std::max(1, count); ++i) {
        shards.push_back(std::make_unique<NetworkShard>());
    }
    return shards;
}

}  // namespace

// Members are initialized in the order they are declared: the options before the shards that read
// ioThreads, and the shards before the acceptor and timer that use the first one's io context.
Server::Server(ServerOptions options)
    : m_options(std::move(options)),
      m_shards(MakeShards(m_options.ioThreads)),
      m_acceptor(m_shards.front()->Io()),
      m_acceptRetry(m_shards.front()->Io()) {}

// A failed Open may leave the server half built. Stop copes with that by testing which parts
// exist, and the status then goes to the caller in place of a server.
Result<std::unique_ptr<Server>> Server::Start(ServerOptions options) {
    std::unique_ptr<Server> server(new Server(std::move(options)));
    if (Status status = server->Open(); !status) {
        server->Stop();
        return status;
    }
    return server;
}

Status Server::Open() {
    // The id becomes part of the tree, where it names this server's pending writes, so it must
    // pass as a key before the database is opened.
    if (Status key = CheckKey(m_options.serverId); !key) {
        return Status::Error(ErrorCode::InvalidArgument, "--server-id: " + key.Message());
    }
    auto location = ParseStorageLocation(m_options.database);
    if (!location) {
        return location.GetStatus();
    }
    // Works on a copy, in which the parsed database location replaces the storage settings.
    ServiceOptions service = m_options.service;
    service.file = location.Value().file;
    service.postgres = location.Value().postgres;
    auto core = ServiceCore::Open(service);
    if (!core) {
        return core.GetStatus();
    }
    m_core = std::move(core).Value();
    m_handler = std::make_unique<RequestHandler>(*m_core, m_metrics, m_options.limits, m_options.serverId);
    // Claims that a killed run of this server still held are released now.
    m_handler->ApplyLeftoverOnDisconnectWrites();
    if (location.Value().IsPostgres()) {
        // The interval is a sixth of the silence limit: 30,000 ms gives 5,000 ms.
        m_heartbeat = std::make_unique<ServerHeartbeat>(*m_core, *m_handler, m_options.serverId,
                                                        std::chrono::milliseconds(m_options.silentServerMs / 6),
                                                        m_options.silentServerMs);
    }
    m_servicePool = std::make_unique<net::thread_pool>(static_cast<std::size_t>(std::max(1, m_options.serviceThreads)));
    m_connections = std::unique_ptr<ConnectionContext>(
        new ConnectionContext{*m_handler, m_metrics, m_options.limits, *m_servicePool, {}, {}, {1}, {}, {}});

    // The asio calls below are the throwing forms, so a bad address, a port in use or an
    // unreadable certificate lands in the one catch and becomes a status.
    try {
        if (!m_options.tlsCertificate.empty() || !m_options.tlsKey.empty()) {
            if (m_options.tlsCertificate.empty() || m_options.tlsKey.empty()) {
                return Status::Error(ErrorCode::InvalidArgument, "TLS needs both --tls-cert and --tls-key.");
            }
            m_tls.emplace(net::ssl::context::tls_server);
            // With these versions switched off, TLS 1.2 is the oldest that a client can negotiate.
            m_tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                               net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                               net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use);
            m_tls->use_certificate_chain_file(m_options.tlsCertificate);
            m_tls->use_private_key_file(m_options.tlsKey, net::ssl::context::pem);
        }
        const tcp::endpoint endpoint(net::ip::make_address(m_options.host), m_options.port);
        m_acceptor.open(endpoint.protocol());
        // Must be set before bind to have an effect on it.
        m_acceptor.set_option(net::socket_base::reuse_address(true));
        m_acceptor.bind(endpoint);
        m_acceptor.listen(net::socket_base::max_listen_connections);
        // Asked of the socket and not taken from the options, because port 0 lets the system
        // choose one.
        m_port = m_acceptor.local_endpoint().port();
        if (m_options.metricsPort >= 0) {
            const tcp::endpoint metrics(net::ip::make_address(m_options.metricsHost),
                                        static_cast<std::uint16_t>(m_options.metricsPort));
            // Health depends only on whether the read succeeds, not on the value found. Both
            // callbacks use `this` and run on the first shard's thread.
            MetricsEndpoint::Handlers handlers{
                [this] { return static_cast<bool>(m_core->Db().Read(Caller::Operator(), "health")); },
                [this] { return m_metrics.PrometheusText(); }};
            m_metricsEndpoint = std::make_unique<MetricsEndpoint>(m_shards.front()->Io(), metrics, std::move(handlers));
            m_metricsPort = m_metricsEndpoint->Port();
        }
    } catch (const boost::system::system_error& error) {
        return Status::Error(ErrorCode::InvalidArgument, std::string("Cannot listen: ") + error.what());
    }

    // Called before the threads start, so this first call can't race with the accept handler over
    // m_nextShard; later calls come from handlers on the first shard.
    Accept();
    for (const auto& shard : m_shards) {
        m_ioThreads.emplace_back([&io = shard->Io()] {
            auto work = net::make_work_guard(io);  // a shard may wait for its first connection
            io.run();
        });
    }
    spdlog::info("event=listening address={}:{} tls={} metrics_port={} protocol={}", m_options.host, m_port,
                 m_tls.has_value(), m_metricsPort, protocol::Subprotocol);
    return Status::Ok();
}

void Server::Accept() {
    // Connections are spread over the network threads in turn.
    NetworkShard& shard = *m_shards[m_nextShard];
    // With three shards the order is 0, 1, 2, 0. The turn is taken when the accept starts, so a
    // failed accept uses one up as well.
    m_nextShard = (m_nextShard + 1) % m_shards.size();
    // The new socket is bound to the chosen shard's io context, while this handler runs on the
    // acceptor's, the first shard.
    m_acceptor.async_accept(shard.Io(), [this, &shard](boost::system::error_code ec, tcp::socket socket) {
        if (!ec) {
            // One success ends the back-off, so the next failure starts again at 10 ms.
            m_acceptDelay = std::chrono::milliseconds(0);
            if (m_tls) {
                StartTlsConnection(std::move(socket), *m_tls, shard, *m_connections);
            } else {
                StartConnection(std::move(socket), shard, *m_connections);
            }
            Accept();
            return;
        }
        if (ec == net::error::operation_aborted || !m_acceptor.is_open()) {
            return;
        }
        // Out of descriptors (or memory): the failed connection waits in the
        // backlog, so accepting again at once fails again at once. Wait, a
        // little longer each time, up to a second, and say so once a second.
        m_acceptDelay = std::clamp(m_acceptDelay * 2, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
        ++m_acceptFailures;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastAcceptLog >= std::chrono::seconds(1)) {
            spdlog::error("event=accept_failed reason=\"{}\" failures={} retry_ms={}", ec.message(), m_acceptFailures,
                          m_acceptDelay.count());
            m_lastAcceptLog = now;
            m_acceptFailures = 0;
        }
        // Failures in a row wait 10, 20, 40 and so on up to 640 ms, then 1000 ms each time.
        m_acceptRetry.expires_after(m_acceptDelay);
        m_acceptRetry.async_wait([this](boost::system::error_code waitError) {
            // Cancelling can't recall a wait that has already expired, so the acceptor is checked
            // as well before accepting again.
            if (!waitError && m_acceptor.is_open()) {
                Accept();
            }
        });
    });
}

void Server::Stop() {
    if (m_stopped) {
        return;
    }
    m_stopped = true;
    // Without network threads Open never got as far as serving, and a posted task would have
    // nobody to run it.
    if (!m_ioThreads.empty()) {
        // The accept handler uses both objects on the first shard's thread, so they are closed
        // there and not from the calling thread.
        net::post(m_shards.front()->Io(), [this] {
            boost::system::error_code ignored;
            m_acceptor.close(ignored);
            m_acceptRetry.cancel();
        });
        if (m_metricsEndpoint) {
            m_metricsEndpoint->Close();
        }
        // Every connection closes; its cleanup (watches, on-disconnect writes)
        // runs on the service threads. Wait for it, within reason.
        std::vector<std::shared_ptr<ConnectionBase>> live;
        {
            // The lock is held only to collect strong references; Abort is called after it is
            // released, so work it sets off can take liveMutex.
            std::lock_guard lock(m_connections->liveMutex);
            for (const auto& weak : m_connections->live) {
                if (auto connection = weak.lock()) {
                    live.push_back(std::move(connection));
                }
            }
        }
        for (const auto& connection : live) {
            connection->Abort();
        }
        // These references would otherwise keep the connections alive through the wait below.
        live.clear();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Looks every 5 ms for the live list to run empty, and goes on after ten seconds even if
        // connections remain.
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(m_connections->liveMutex);
                if (m_connections->live.empty()) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (const auto& shard : m_shards) {
            // Needed because each thread's work guard keeps run() from returning when the shard
            // has nothing left to do.
            shard->Io().stop();
        }
        for (auto& thread : m_ioThreads) {
            thread.join();
        }
        m_ioThreads.clear();
    }
    if (m_servicePool) {
        // Waits for tasks already queued. The network threads are joined by now, so they can't add
        // more.
        m_servicePool->join();
    }
    // The heartbeat refers to the core and the handler, both still alive here.
    m_heartbeat.reset();
    spdlog::info("event=stopped");
}

// Joins the threads before the members go; destroying a std::thread that is still joinable would
// terminate the process.
Server::~Server() {
    Stop();
}

}  // namespace services::server
