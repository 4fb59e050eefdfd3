#pragma once
// One client WebSocket connection (ws:// or wss://) to starsquad-server,
// speaking the protocol's subprotocol. Everything runs on the io context the
// caller drives; callbacks come from its threads, one at a time per link.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include "services/Status.h"

namespace online::network {

struct ServerAddress {
    bool tls = false;
    std::string host;
    std::string port;
    std::string target = "/";
};

// "ws://HOST:PORT[/path]" or "wss://HOST:PORT[/path]".
services::Result<ServerAddress> ParseServerAddress(const std::string& url);

class WebSocketLink {
public:
    struct Handlers {
        std::function<void(std::string message)> onMessage;
        // Once, after a successful connect, when the link ends for any reason.
        std::function<void(const std::string& reason)> onClosed;
    };

    // `tls` is needed for wss:// addresses; it must outlive the link.
    static std::shared_ptr<WebSocketLink> Create(boost::asio::io_context& io, const ServerAddress& address,
                                                 boost::asio::ssl::context* tls, Handlers handlers);
    virtual ~WebSocketLink() = default;

    // Resolves, connects and upgrades; `done` gets "" or the failure.
    virtual void Connect(std::function<void(const std::string& error)> done) = 0;
    virtual void Send(std::string message) = 0;
    // Ends the link at once (no closing handshake); onClosed follows.
    virtual void Close() = 0;
};

// A client TLS context that checks the server's certificate against the
// system's authorities (and optionally one extra PEM file).
std::unique_ptr<boost::asio::ssl::context> MakeClientTlsContext(const std::string& extraAuthorityFile = "");

}  // namespace online::network
