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
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "services/ThreadSafety.h"
#include "services/server/OutgoingMessage.h"
#include "services/server/RequestHandler.h"
#include "services/server/ServerMetrics.h"
#include "services/server/ServerOptions.h"

namespace services::server {

class ConnectionBase {
public:
    virtual ~ConnectionBase() = default;
    // Closes the socket at once (server shutdown); cleanup follows as for any close.
    virtual void Abort() = 0;
    // Queues a message for the client; on the connection's network thread only.
    virtual void Send(OutgoingMessage message) = 0;
};

// One network thread: its io context, which runs every handler of the
// connections it holds (so they need no strand), and the events waiting for
// them. Events from other threads are handed over in bursts: the first of a
// burst wakes the thread once, the ones that come while it is busy join that
// hand-off, so fanning a change out to thousands of connections costs a few
// wake-ups, not one each. A thread's events keep the order they came in.
class NetworkShard {
public:
    NetworkShard() : m_io(1), m_reactorReady(m_io) {}
    NetworkShard(const NetworkShard&) = delete;
    NetworkShard& operator=(const NetworkShard&) = delete;

    boost::asio::io_context& Io() { return m_io; }
    // From any thread; `connection` belongs to this shard.
    void Deliver(std::shared_ptr<ConnectionBase> connection, OutgoingMessage message) EXCLUDES(m_mutex);

private:
    struct Pending {
        std::shared_ptr<ConnectionBase> connection;
        OutgoingMessage message;
    };
    // On the shard's thread.
    void Drain() EXCLUDES(m_mutex);

    boost::asio::io_context m_io;
    // Made with the shard, so its io context opens its own descriptors
    // (epoll, timer, wake-up) at the start: a shard first used once the
    // process is out of descriptors would throw from its thread instead.
    boost::asio::steady_timer m_reactorReady;
    Mutex m_mutex;
    std::vector<Pending> m_pending GUARDED_BY(m_mutex);
    bool m_drainPosted GUARDED_BY(m_mutex) = false;
    std::vector<Pending> m_draining;  // the shard's thread only; kept to reuse its storage
};

// What every connection of one server shares.
struct ConnectionContext {
    // Takes one of `address`'s connection slots (false when it has none left);
    // ReleaseAddress gives it back.
    bool ClaimAddress(const std::string& address);
    void ReleaseAddress(const std::string& address);

    RequestHandler& handler;
    ServerMetrics& metrics;
    ConnectionLimits limits;
    boost::asio::thread_pool& servicePool;

    std::mutex liveMutex;
    std::set<std::weak_ptr<ConnectionBase>, std::owner_less<std::weak_ptr<ConnectionBase>>> live;
    std::atomic<std::uint64_t> nextId{1};
    std::mutex addressMutex;
    std::unordered_map<std::string, std::size_t> connectionsPerAddress;  // under addressMutex
};

// `socket` runs on `shard`'s io context.
void StartConnection(boost::asio::ip::tcp::socket socket, NetworkShard& shard, ConnectionContext& context);
void StartTlsConnection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls, NetworkShard& shard,
                        ConnectionContext& context);

}  // namespace services::server
