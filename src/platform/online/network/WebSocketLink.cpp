/*
 * Parses server addresses, prepares the TLS settings and runs one client WebSocket link over plain
 * TCP or TLS. Connecting is a chain of asynchronous steps, each started by the handler of the one
 * before: resolve, TCP connect, TLS handshake where used, then the WebSocket upgrade. After that a
 * read loop and a write queue share the stream. Connect, Send and Close only post work to the
 * link's strand, where the completion handlers run too, so state and queue need no lock. Pending
 * operations hold a shared pointer to the link, which keeps it alive until their handlers have
 * run.
 */
#include "platform/online/network/WebSocketLink.h"

#include <deque>

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/rfc2818_verification.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "services/protocol/Protocol.h"

namespace online::network {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

services::Result<ServerAddress> ParseServerAddress(const std::string& url) {
    ServerAddress address;
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        address.tls = true;
        rest = url.substr(6);
    } else {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       "The server address must start with ws:// or wss://.");
    }
    const std::size_t slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    address.target = slash == std::string::npos ? "/" : rest.substr(slash);
    // The last colon starts the port, because an IPv6 host has colons of its own. "[::1]" without
    // a port is rejected: the text after its last colon is "1]", which is not all digits.
    const std::size_t colon = hostPort.rfind(':');
    if (hostPort.empty() || colon == std::string::npos || colon + 1 == hostPort.size() ||
        hostPort.find_first_not_of("0123456789", colon + 1) != std::string::npos) {
        return services::Status::Error(services::ErrorCode::InvalidArgument,
                                       "The server address needs HOST:PORT, as in ws://127.0.0.1:8080.");
    }
    address.host = hostPort.substr(0, colon);
    if (address.host.size() >= 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    address.port = hostPort.substr(colon + 1);
    return address;
}

std::unique_ptr<net::ssl::context> MakeClientTlsContext(const std::string& extraAuthorityFile) {
    auto context = std::make_unique<net::ssl::context>(net::ssl::context::tls_client);
    context->set_default_verify_paths();
    if (!extraAuthorityFile.empty()) {
        boost::system::error_code ignored;
        // With an error code the call does not throw, so a file that fails to load still leaves
        // the system's authorities in use.
        context->load_verify_file(extraAuthorityFile, ignored);
    }
    context->set_verify_mode(net::ssl::verify_peer);
    return context;
}

namespace {

// Stream is the transport under the WebSocket, tcp_stream or TlsStream, and the TLS steps are
// chosen at compile time. A shared_ptr must own the object, since Connect, Send and Close call
// shared_from_this.
template <class Stream>
class Link final : public WebSocketLink, public std::enable_shared_from_this<Link<Stream>> {
public:
    Link(net::io_context& io, ServerAddress address, net::ssl::context* tls, Handlers handlers)
        : m_strand(net::make_strand(io)),
          m_resolver(m_strand),
          m_ws(MakeStream(tls)),
          m_address(std::move(address)),
          m_handlers(std::move(handlers)) {}

    void Connect(std::function<void(const std::string&)> done) override {
        net::post(m_strand, [self = this->shared_from_this(), done = std::move(done)]() mutable {
            self->m_connectDone = std::move(done);
            self->m_resolver.async_resolve(
                self->m_address.host, self->m_address.port,
                [self](beast::error_code ec, tcp::resolver::results_type results) { self->OnResolved(ec, results); });
        });
    }

    // Messages sent before the link is open wait in the queue until the upgrade succeeds. While a
    // write is running they wait as well, because Beast allows one outstanding write per stream.
    void Send(std::string message) override {
        net::post(m_strand, [self = this->shared_from_this(), message = std::move(message)]() mutable {
            if (self->m_state == State::Closed) {
                return;
            }
            self->m_queue.push_back(std::move(message));
            if (self->m_state == State::Open && !self->m_writing) {
                self->WriteNext();
            }
        });
    }

    void Close() override {
        net::post(m_strand, [self = this->shared_from_this()] { self->Fail("closed by the client"); });
    }

private:
    enum class State { Connecting, Open, Closed };

    // The branch not taken is never instantiated, which matters because tcp_stream cannot be built
    // from a TLS context. The TLS branch needs a non-null tls.
    Stream MakeStream(net::ssl::context* tls) {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            return Stream(m_strand, *tls);
        } else {
            return Stream(m_strand);
        }
    }

    void OnResolved(beast::error_code ec, const tcp::resolver::results_type& results) {
        if (ec) {
            return FinishConnect("cannot find " + m_address.host + ": " + ec.message());
        }
        // This deadline stays armed until Upgrade clears it, so the TCP connect and the TLS
        // handshake share the 10 seconds. The name lookup before it is not covered.
        beast::get_lowest_layer(m_ws).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(m_ws).async_connect(
            results, [self = this->shared_from_this()](beast::error_code connectError, const tcp::endpoint&) {
                self->OnConnected(connectError);
            });
    }

    void OnConnected(beast::error_code ec) {
        if (ec) {
            return FinishConnect("cannot connect to " + m_address.host + ":" + m_address.port + ": " + ec.message());
        }
        beast::get_lowest_layer(m_ws).socket().set_option(tcp::no_delay(true));
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            // Has to come before the handshake, whose first message carries the name; a server
            // hosting several names picks its certificate by it.
            if (!SSL_set_tlsext_host_name(m_ws.next_layer().native_handle(), m_address.host.c_str())) {
                return FinishConnect("cannot set the TLS server name");
            }
            // verify_peer checks only the chain of authorities; this also requires the certificate
            // to be issued for the host being connected to.
            m_ws.next_layer().set_verify_callback(net::ssl::rfc2818_verification(m_address.host));
            m_ws.next_layer().async_handshake(net::ssl::stream_base::client,
                                              [self = this->shared_from_this()](beast::error_code tlsError) {
                                                  if (tlsError) {
                                                      return self->FinishConnect("TLS: " + tlsError.message());
                                                  }
                                                  self->Upgrade();
                                              });
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        // The WebSocket stream runs its own timers from here on; the 10-second TCP deadline, left
        // armed, would abort its reads.
        beast::get_lowest_layer(m_ws).expires_never();
        websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::client);
        // Beast pings after half this time without traffic, so a quiet peer is probed at 30
        // seconds and one that stays silent is dropped at 60.
        timeout.idle_timeout = std::chrono::seconds(60);
        timeout.keep_alive_pings = true;
        m_ws.set_option(timeout);
        m_ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(http::field::sec_websocket_protocol, std::string(services::protocol::Subprotocol));
            request.set(http::field::user_agent, "starsquad");
        }));
        m_ws.read_message_max(64u * 1024u * 1024u);
        m_ws.async_handshake(m_response, m_address.host + ":" + m_address.port, m_address.target,
                             [self = this->shared_from_this()](beast::error_code ec) {
                                 if (ec) {
                                     std::string why = "the server refused the connection: " + ec.message();
                                     if (!self->m_response.body().empty()) {
                                         why += " (" + self->m_response.body() + ")";
                                     }
                                     return self->FinishConnect(why);
                                 }
                                 // Open is set before done runs. A Send made inside done is only
                                 // posted, so it runs after this handler and lands behind the
                                 // messages queued earlier.
                                 self->m_state = State::Open;
                                 self->FinishConnect("");
                                 self->Read();
                                 if (!self->m_queue.empty()) {
                                     self->WriteNext();
                                 }
                             });
    }

    // Ends the connect phase; an empty error means success. Taking done out before the call makes
    // it run at most once: when Close interrupts a lookup, Fail reports first and the aborted
    // lookup's handler finds nothing to call.
    void FinishConnect(const std::string& error) {
        if (!error.empty()) {
            m_state = State::Closed;
            CloseSocket();
        }
        if (auto done = std::exchange(m_connectDone, nullptr)) {
            done(error);
        }
    }

    void Read() {
        m_ws.async_read(m_buffer, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                return self->Fail(ec == websocket::error::closed ? "closed by the server" : ec.message());
            }
            std::string message = beast::buffers_to_string(self->m_buffer.data());
            // async_read appends to the buffer, so without this the next message would begin with
            // the one just handled.
            self->m_buffer.consume(self->m_buffer.size());
            // A read that finished just before Fail ran can still arrive here; the cleared
            // onMessage and the state test below then drop it and end the loop.
            if (self->m_handlers.onMessage) {
                self->m_handlers.onMessage(std::move(message));
            }
            if (self->m_state == State::Open) {
                self->Read();
            }
        });
    }

    void WriteNext() {
        m_writing = true;
        m_ws.text(true);
        // The buffer only refers to the front string, so the string is popped after the write
        // completes. Meanwhile push_back leaves existing deque elements where they are.
        m_ws.async_write(net::buffer(m_queue.front()),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->m_writing = false;
                             if (ec) {
                                 return self->Fail(ec.message());
                             }
                             self->m_queue.pop_front();
                             if (!self->m_queue.empty() && self->m_state == State::Open) {
                                 self->WriteNext();
                             }
                         });
    }

    // Closing the socket makes the pending read and write fail too; the Closed state lets only the
    // first failure report. Before the upgrade that report goes to done, afterwards to onClosed.
    void Fail(const std::string& reason) {
        const bool wasOpen = m_state == State::Open;
        if (m_state == State::Closed) {
            return;
        }
        m_state = State::Closed;
        m_resolver.cancel();
        CloseSocket();
        if (!wasOpen) {
            return FinishConnect(reason);
        }
        if (auto closed = std::exchange(m_handlers.onClosed, nullptr)) {
            closed(reason);
        }
        m_handlers.onMessage = nullptr;
    }

    // Closing cancels the pending socket operations, whose handlers then let go of the link.
    // Errors are ignored because the socket may be unopened or already closed.
    void CloseSocket() {
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(m_ws).socket();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Declared ahead of the resolver and the stream, which are built from it: members are
    // initialised in declaration order.
    net::strand<net::io_context::executor_type> m_strand;
    tcp::resolver m_resolver;
    websocket::stream<Stream> m_ws;
    ServerAddress m_address;
    Handlers m_handlers;
    std::function<void(const std::string&)> m_connectDone;
    websocket::response_type m_response;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_queue;
    State m_state = State::Connecting;
    bool m_writing = false;
};

}  // namespace

std::shared_ptr<WebSocketLink> WebSocketLink::Create(net::io_context& io, const ServerAddress& address,
                                                     net::ssl::context* tls, Handlers handlers) {
    if (address.tls) {
        return std::make_shared<Link<TlsStream>>(io, address, tls, std::move(handlers));
    }
    return std::make_shared<Link<beast::tcp_stream>>(io, address, tls, std::move(handlers));
}

}  // namespace online::network
