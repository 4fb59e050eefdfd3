/*
 * Takes an accepted socket through its handshakes to an open WebSocket, over plain TCP or TLS, and
 * cleans up after it. A socket first claims a slot for its address, then its connection is posted
 * to a shard, whose thread does the reading and writing. Parsed requests hop to a strand on the
 * service pool, and their responses hop back to the network thread to be queued. Events from other
 * threads reach the same queue through the shard's pending list.
 */
#include "services/server/Connection.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "services/server/TokenBucket.h"

namespace services::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

namespace {

// True when the client's list of subprotocols names ours.
bool OffersOurProtocol(std::string_view offered) {
    std::size_t start = 0;
    // With "a, b" (size 4) the first pass finds the comma at 1 and takes "a"; the second starts at
    // 2 and trims " b" to "b". Start is then 5, past the size, and the loop ends.
    while (start <= offered.size()) {
        std::size_t end = offered.find(',', start);
        if (end == std::string_view::npos) {
            end = offered.size();
        }
        std::string_view token = offered.substr(start, end - start);
        while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) {
            token.remove_prefix(1);
        }
        while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) {
            token.remove_suffix(1);
        }
        if (token == protocol::Subprotocol) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Each pending asynchronous operation captures self, so the object lives until its last callback
// is done; the live set and the session hold only weak pointers. Socket, queue and flags belong to
// the shard's thread, handler calls to m_serviceStrand, and work crosses between the two by
// posting.
template <class Stream>
class WebSocketConnection final : public ConnectionBase,
                                  public ClientChannel,
                                  public std::enable_shared_from_this<WebSocketConnection<Stream>> {
public:
    WebSocketConnection(Stream stream, NetworkShard& shard, ConnectionContext& context, std::string peer)
        : m_ws(std::move(stream)),
          m_shard(shard),
          m_context(context),
          m_serviceStrand(net::make_strand(context.servicePool)),
          m_sessionTimer(m_ws.get_executor()),
          m_rate(context.limits.requestsPerSecond, context.limits.requestBurst) {
        m_session.peerAddress = std::move(peer);
        m_session.connectionId = context.nextId.fetch_add(1);
    }
    WebSocketConnection(const WebSocketConnection&) = delete;
    WebSocketConnection& operator=(const WebSocketConnection&) = delete;
    // The address's slot was claimed when the socket was accepted.
    ~WebSocketConnection() override { m_context.ReleaseAddress(m_session.peerAddress); }

    // Must run after make_shared, since weak_from_this is empty before then. Joining the live set
    // comes before the first asynchronous step, so a connection still in its handshake is listed
    // too.
    void Start() {
        m_session.channel = this->weak_from_this();
        {
            std::lock_guard lock(m_context.liveMutex);
            m_context.live.insert(this->weak_from_this());
        }
        // Set once on the TCP stream, this deadline covers the TLS handshake and the reading of
        // the upgrade request together. A client that stalls in either makes the pending operation
        // fail, which ends in Refuse.
        beast::get_lowest_layer(m_ws).expires_after(std::chrono::seconds(m_context.limits.handshakeTimeoutSeconds));
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            m_ws.next_layer().async_handshake(net::ssl::stream_base::server,
                                              [self = this->shared_from_this()](beast::error_code ec) {
                                                  if (ec) {
                                                      self->Refuse("tls handshake failed: " + ec.message());
                                                      return;
                                                  }
                                                  self->ReadUpgrade();
                                              });
        } else {
            ReadUpgrade();
        }
    }

    void SendEvent(OutgoingMessage message) override { m_shard.Deliver(this->shared_from_this(), std::move(message)); }

    void Abort() override {
        net::post(m_ws.get_executor(), [self = this->shared_from_this()] { self->CloseSocket(); });
    }

private:
    void ReadUpgrade() {
        // A request with a body does not fit empty_body, and a header over 16 * 1024 = 16384 bytes
        // is too long; both reach OnUpgradeRequest as an error.
        m_parser.emplace();
        m_parser->header_limit(16 * 1024);
        http::async_read(
            m_ws.next_layer(), m_buffer, *m_parser,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnUpgradeRequest(ec); });
    }

    void OnUpgradeRequest(beast::error_code ec) {
        if (ec) {
            Refuse("bad upgrade request: " + ec.message());
            return;
        }
        auto request = m_parser->release();
        if (!websocket::is_upgrade(request)) {
            RefuseWithResponse(http::status::bad_request, "This port speaks WebSocket only.");
            return;
        }
        const auto offered = request[http::field::sec_websocket_protocol];
        if (!OffersOurProtocol(std::string_view(offered.data(), offered.size()))) {
            RefuseWithResponse(http::status::bad_request, "Unsupported protocol version: this server speaks " +
                                                              std::string(protocol::Subprotocol) + ".");
            return;
        }
        // The WebSocket stream keeps its own timers from here on. The deadline set in Start must
        // be lifted, or it would cut off the open connection later.
        beast::get_lowest_layer(m_ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(m_context.limits.handshakeTimeoutSeconds);
        timeout.idle_timeout = std::chrono::seconds(m_context.limits.idleTimeoutSeconds);
        timeout.keep_alive_pings = true;  // a ping after half the idle time; no answer closes
        m_ws.set_option(timeout);
        // Beast does not pick a subprotocol by itself, so the accepted one is written into the
        // handshake response here.
        m_ws.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
            response.set(http::field::server, "starsquad-server");
            response.set(http::field::sec_websocket_protocol, std::string(protocol::Subprotocol));
        }));
        m_ws.read_message_max(m_context.limits.maxMessageBytes);
        m_ws.async_accept(request, [self = this->shared_from_this()](beast::error_code acceptError) {
            if (acceptError) {
                self->Refuse("websocket handshake failed: " + acceptError.message());
                return;
            }
            self->OnOpen();
        });
    }

    // Ends a connection that never opened. The open count is left alone and the handler's Close is
    // not called, because both the count and the first request come only with OnOpen.
    void Refuse(const std::string& why) {
        m_context.metrics.connectionsRefused.fetch_add(1, std::memory_order_relaxed);
        spdlog::info("event=connection_refused conn={} peer={} reason=\"{}\"", m_session.connectionId,
                     m_session.peerAddress, why);
        CloseSocket();
        Forget();
    }

    void RefuseWithResponse(http::status status, std::string text) {
        // The write only refers to the response, so the callback shares ownership of it until the
        // write ends. Refuse then closes the socket whether or not the write succeeded.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "starsquad-server");
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->keep_alive(false);
        response->body() = text + "\n";
        response->prepare_payload();
        http::async_write(
            m_ws.next_layer(), *response,
            [self = this->shared_from_this(), response, text](beast::error_code, std::size_t) { self->Refuse(text); });
    }

    void OnOpen() {
        m_open = true;
        m_context.metrics.connectionsAccepted.fetch_add(1, std::memory_order_relaxed);
        m_context.metrics.connectionsOpen.fetch_add(1, std::memory_order_relaxed);
        spdlog::info("event=connected conn={} peer={}", m_session.connectionId, m_session.peerAddress);
        Read();
        ScheduleSessionCheck();
    }

    // An idle connection's session is checked too, so a revoked or expired
    // one ends (and its watches with it) without waiting for a request.
    void ScheduleSessionCheck() {
        m_sessionTimer.expires_after(std::chrono::seconds(m_context.limits.sessionCheckSeconds));
        // The timer fires on the network thread, but the check is posted to the strand, behind
        // requests already waiting there. The flag tests catch a wait that had completed just
        // before the timer was cancelled.
        m_sessionTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (ec || self->m_closed || !self->m_open) {
                return;
            }
            net::post(self->m_serviceStrand, [self] { self->m_context.handler.RecheckSession(self->m_session); });
            self->ScheduleSessionCheck();
        });
    }

    void Read() {
        m_reading = true;
        m_ws.async_read(m_buffer, [self = this->shared_from_this()](beast::error_code ec, std::size_t bytes) {
            self->OnRead(ec, bytes);
        });
    }

    void OnRead(beast::error_code ec, std::size_t bytes) {
        m_reading = false;
        // CloseSocket makes a pending read fail, so a close begun on this side arrives here as
        // well.
        if (ec) {
            OnClosed(ec == websocket::error::closed ? "closed by the client" : ec.message());
            return;
        }
        m_context.metrics.bytesReceived.fetch_add(bytes, std::memory_order_relaxed);
        std::string text = beast::buffers_to_string(m_buffer.data());
        m_buffer.consume(m_buffer.size());
        m_context.metrics.requests.fetch_add(1, std::memory_order_relaxed);
        // A binary message is refused without spending a token, and a text over the rate is
        // refused before ParseRequest runs. A refusal does not end the connection; reading goes on
        // below.
        if (!m_ws.got_text()) {
            Send(protocol::ErrorResponse(
                0, Status::Error(ErrorCode::InvalidArgument, "Requests are JSON text messages.")));
        } else if (!m_rate.TryTake()) {
            m_context.metrics.requestsRateLimited.fetch_add(1, std::memory_order_relaxed);
            Send(protocol::ErrorResponse(protocol::RequestIdOf(text),
                                         Status::Error(ErrorCode::LimitExceeded, "Too many requests; slow down.")));
        } else {
            Dispatch(text);
        }
        // With a limit of 2, the second waiting request makes m_inFlight 2, 2 < 2 fails and no
        // read starts. Unread data then backs up to the client until a finished request lets
        // Dispatch's callback read again.
        if (m_inFlight < m_context.limits.maxRequestsInFlight) {
            Read();
        }
    }

    void Dispatch(const std::string& text) {
        auto request = protocol::ParseRequest(text);
        if (!request) {
            m_context.metrics.requestsRefused.fetch_add(1, std::memory_order_relaxed);
            Send(protocol::ErrorResponse(protocol::RequestIdOf(text), request.GetStatus()));
            return;
        }
        ++m_inFlight;
        // The strand runs one job at a time in the order posted, so requests are handled in order
        // and the handler can use m_session without a lock.
        net::post(m_serviceStrand, [self = this->shared_from_this(), request = std::move(request).Value()] {
            std::string response = self->m_context.handler.Handle(self->m_session, request);
            net::post(self->m_ws.get_executor(), [self, response = std::move(response)]() mutable {
                self->Send(std::move(response));
                --self->m_inFlight;
                // Reading paused while too many requests were waiting.
                if (self->m_open && !self->m_reading && !self->m_closed) {
                    self->Read();
                }
            });
        });
    }

    void Send(std::string text) { Send(OutgoingMessage(std::move(text))); }

    void Send(OutgoingMessage message) override {
        if (m_closed || !m_open) {
            return;
        }
        // Beyond the cap the reader is not keeping up. One message larger than
        // the cap still goes to a reader whose queue is short.
        if (m_queuedBytes > m_context.limits.maxSendQueueBytes) {
            m_context.metrics.slowReadersDropped.fetch_add(1, std::memory_order_relaxed);
            spdlog::info("event=slow_reader_dropped conn={} peer={} queued_bytes={}", m_session.connectionId,
                         m_session.peerAddress, m_queuedBytes);
            // The queue stays until a write in progress has given up on it.
            CloseSocket();
            return;
        }
        const std::size_t size = message.Size();
        m_queuedBytes += size;
        m_context.metrics.bytesSent.fetch_add(size, std::memory_order_relaxed);
        m_queue.push_back(std::move(message));
        if (!m_writing) {
            WriteNext();
        }
    }

    void WriteNext() {
        m_writing = true;
        m_ws.text(true);
        // The buffers do not own their bytes, so the message stays at the front of the queue until
        // OnWritten. Others may join behind it, as push_back on a deque leaves references to its
        // elements valid.
        const auto parts = m_queue.front().Parts();
        const std::array<net::const_buffer, 3> buffers{net::buffer(parts[0]), net::buffer(parts[1]),
                                                       net::buffer(parts[2])};
        m_ws.async_write(buffers,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(beast::error_code ec) {
        m_writing = false;
        if (ec || m_closed) {
            m_queue.clear();
            m_queuedBytes = 0;
            CloseSocket();
            return;
        }
        m_queuedBytes -= m_queue.front().Size();
        m_queue.pop_front();
        if (!m_queue.empty() && !m_closed) {
            WriteNext();
        }
    }

    // Network thread only. No WebSocket close frame is sent; operations pending on the socket
    // complete with an error and their callbacks take it from there. Repeated calls do no harm, as
    // errors are ignored.
    void CloseSocket() {
        m_closed = true;
        m_sessionTimer.cancel();
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(m_ws).socket();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    void OnClosed(const std::string& why) {
        if (!m_open) {
            Forget();
            return;
        }
        m_open = false;
        m_closed = true;
        m_sessionTimer.cancel();
        spdlog::info("event=disconnected conn={} peer={} reason=\"{}\"", m_session.connectionId, m_session.peerAddress,
                     why);
        // After every request still waiting: the connection's watches go and
        // its on-disconnect writes are made.
        net::post(m_serviceStrand, [self = this->shared_from_this()] {
            self->m_context.handler.Close(self->m_session);
            self->m_context.metrics.connectionsOpen.fetch_sub(1, std::memory_order_relaxed);
            self->Forget();
        });
    }

    // Runs on the network thread after a refusal but on a service thread after a close, hence the
    // lock. The set compares owners, so a fresh weak pointer finds the entry made in Start.
    void Forget() {
        std::lock_guard lock(m_context.liveMutex);
        m_context.live.erase(this->weak_from_this());
    }

    websocket::stream<Stream> m_ws;
    NetworkShard& m_shard;
    ConnectionContext& m_context;
    net::strand<net::thread_pool::executor_type> m_serviceStrand;
    net::steady_timer m_sessionTimer;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;

    // On the connection's network thread.
    TokenBucket m_rate;
    std::deque<OutgoingMessage> m_queue;
    std::size_t m_queuedBytes = 0;
    std::size_t m_inFlight = 0;
    bool m_open = false;
    bool m_reading = false;
    bool m_writing = false;
    bool m_closed = false;

    // On the service strand only.
    ClientSession m_session;
};

// The port is left out so that connections from one address are counted together. If the endpoint
// can't be read, the connection is counted under "unknown" with others like it.
std::string PeerOf(const tcp::socket& socket) {
    beast::error_code ec;
    auto endpoint = socket.remote_endpoint(ec);
    return ec ? std::string("unknown") : endpoint.address().to_string();
}

}  // namespace

void NetworkShard::Deliver(std::shared_ptr<ConnectionBase> connection, OutgoingMessage message) {
    bool wake = false;
    {
        MutexLock lock(m_mutex);
        m_pending.push_back({std::move(connection), std::move(message)});
        // If three events arrive before Drain runs, the first finds the flag false and wakes the
        // thread; the other two find it true and just join the list.
        wake = !std::exchange(m_drainPosted, true);
    }
    if (wake) {
        net::post(m_io, [this] { Drain(); });
    }
}

void NetworkShard::Drain() {
    {
        MutexLock lock(m_mutex);
        // Swapping keeps the lock short, and Send runs without it. The flag is lowered under the
        // same lock, so an event that comes later lands in the new list and posts its own Drain
        // instead of being stranded. The list handed back is empty, since the last run cleared it.
        m_draining.swap(m_pending);
        m_drainPosted = false;
    }
    for (Pending& pending : m_draining) {
        pending.connection->Send(std::move(pending.message));
    }
    m_draining.clear();
}

bool ConnectionContext::ClaimAddress(const std::string& address) {
    std::lock_guard lock(addressMutex);
    // A new address starts at 0. With a cap of 2 the counts 0 and 1 are admitted and the third
    // connection finds 2 and is refused. A cap of 0 means no limit, though slots are still
    // counted.
    std::size_t& open = connectionsPerAddress[address];
    if (limits.maxConnectionsPerAddress != 0 && open >= limits.maxConnectionsPerAddress) {
        if (open == 0) {
            connectionsPerAddress.erase(address);
        }
        return false;
    }
    ++open;
    return true;
}

void ConnectionContext::ReleaseAddress(const std::string& address) {
    std::lock_guard lock(addressMutex);
    auto it = connectionsPerAddress.find(address);
    // Entries are erased at zero, so the map holds only addresses with slots in use.
    if (it != connectionsPerAddress.end() && --it->second == 0) {
        connectionsPerAddress.erase(it);
    }
}

namespace {

// An address over its cap is closed at once, before any handshake; the log
// says so once a second at most, however fast the refusals come.
bool AdmitAddress(tcp::socket& socket, const std::string& peer, ConnectionContext& context) {
    if (context.ClaimAddress(peer)) {
        return true;
    }
    context.metrics.connectionsRefused.fetch_add(1, std::memory_order_relaxed);
    static std::atomic<std::int64_t> lastLogSecond{0};
    const std::int64_t second =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // Refusals at 12.1 and 12.9 seconds both give 12, and only the first to exchange sees a
    // different old value and logs, even with several threads here.
    if (lastLogSecond.exchange(second) != second) {
        spdlog::warn("event=connection_refused peer={} reason=\"more than {} connections from one address\"", peer,
                     context.limits.maxConnectionsPerAddress);
    }
    beast::error_code ignored;
    socket.close(ignored);
    return false;
}

}  // namespace

// The accepting thread hands the new connection to its own network thread,
// which runs everything it does from then on.
void StartConnection(tcp::socket socket, NetworkShard& shard, ConnectionContext& context) {
    // Read before the socket is moved away. This string is the key of the claimed slot, and the
    // connection's destructor releases the same key; a refused socket never becomes a connection,
    // so it releases nothing.
    std::string peer = PeerOf(socket);
    if (!AdmitAddress(socket, peer, context)) {
        return;
    }
    auto connection = std::make_shared<WebSocketConnection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                                               shard, context, peer);
    // The captured pointer keeps the connection alive until Start has operations of its own
    // pending.
    net::post(shard.Io(), [connection] { connection->Start(); });
}

void StartTlsConnection(tcp::socket socket, net::ssl::context& tls, NetworkShard& shard, ConnectionContext& context) {
    std::string peer = PeerOf(socket);
    if (!AdmitAddress(socket, peer, context)) {
        return;
    }
    auto connection =
        std::make_shared<WebSocketConnection<TlsStream>>(TlsStream(std::move(socket), tls), shard, context, peer);
    net::post(shard.Io(), [connection] { connection->Start(); });
}

}  // namespace services::server
