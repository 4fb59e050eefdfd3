#pragma once
// One WebSocket connection of a remote client: the upgrade with the protocol
// version check, the limits (message size, rate, requests in flight, a
// bounded send queue, idle timeout with pings), and the hand-off of its
// requests, in order, to the request handler on the service threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "services/server/RequestHandler.h"
#include "services/server/ServerMetrics.h"
#include "services/server/ServerOptions.h"

namespace services::server {

class ConnectionBase {
public:
    virtual ~ConnectionBase() = default;
    // Closes the socket at once (server shutdown); cleanup follows as for any close.
    virtual void Abort() = 0;
};

// What every connection of one server shares.
struct ConnectionContext {
    RequestHandler& handler;
    ServerMetrics& metrics;
    ConnectionLimits limits;
    boost::asio::thread_pool& servicePool;

    std::mutex liveMutex;
    std::set<std::weak_ptr<ConnectionBase>, std::owner_less<std::weak_ptr<ConnectionBase>>> live;
    std::atomic<std::uint64_t> nextId{1};
};

void StartConnection(boost::asio::ip::tcp::socket socket, ConnectionContext& context);
void StartTlsConnection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls,
                        ConnectionContext& context);

}  // namespace services::server
