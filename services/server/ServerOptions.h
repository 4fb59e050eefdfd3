#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "services/ServiceCore.h"

namespace services::server {

// What one connection may use. A remote client is never trusted: every
// figure here bounds what a hostile or broken one can make the server hold.
struct ConnectionLimits {
    std::size_t maxMessageBytes = std::size_t{4} * 1024 * 1024;  // one request, as text
    // Bytes waiting to be sent; a reader that lets more pile up is dropped
    // when the next message comes.
    std::size_t maxSendQueueBytes = std::size_t{8} * 1024 * 1024;
    // Requests read but not yet answered; reading pauses beyond this.
    std::size_t maxRequestsInFlight = 64;
    // Sustained requests per second and the burst above it, per connection
    // and per signed-in account (all its connections together).
    double requestsPerSecond = 200.0;
    double requestBurst = 400.0;
    double accountRequestsPerSecond = 400.0;
    double accountRequestBurst = 800.0;
    // Sign-in, sign-up and session attempts per minute for one e-mail and for
    // one address (each also the burst).
    double signInsPerMinuteAccount = 10.0;
    double signInsPerMinuteAddress = 60.0;
    std::size_t maxWatches = 256;
    // Open connections from one address (0: no limit). Players behind one
    // shared address (a school, a carrier's NAT) stay well below it; one
    // client holding thousands of idle sockets does not.
    std::size_t maxConnectionsPerAddress = 256;
    std::size_t maxOnDisconnectWrites = 16;
    // No message and no pong for this long closes the connection; a ping goes
    // out after half of it.
    int idleTimeoutSeconds = 60;
    int handshakeTimeoutSeconds = 10;
    // How often a connection's session is checked again (expiry).
    int sessionCheckSeconds = 30;
    // How often the server looks for sessions ended in any process (sign-out,
    // revocation): those end on every open connection within about this.
    int sessionEndCheckMs = 500;
};

// Network threads: one per two cores, from 2 to 8. Each runs its share of
// the connections, so a change fanned out to many watchers is written to
// their sockets by all of them at once.
inline int DefaultIoThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 2, 8);
}

// A sign-in on the server lasts 30 days.
inline constexpr std::int64_t ServerSessionLifetimeMs = 30LL * 24 * 60 * 60 * 1000;

struct ServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8080;  // 0: any free port (tests)
    // Health and metrics over plain HTTP; port 0 picks a free one, -1 is off.
    std::string metricsHost = "127.0.0.1";
    int metricsPort = -1;
    std::string database = "sqlite:starsquad-server.db";
    // The game content arena fights are replayed on (empty: the installed or
    // repository Prefabs, as the game finds them).
    std::string contentRoot;
    std::string tlsCertificate;  // PEM files; both set: wss only
    std::string tlsKey;
    std::string serverId = "main";  // names this process's claims and pending writes in the database
    // On a shared (PostgreSQL) database: a server process silent this long
    // is taken for dead and its connections' claims are released.
    std::int64_t silentServerMs = 30'000;
    int ioThreads = DefaultIoThreads();
    int serviceThreads = 16;  // requests block on commits and password hashing
    ConnectionLimits limits;
    ServiceOptions service = [] {
        ServiceOptions defaults;
        defaults.sessionLifetimeMs = ServerSessionLifetimeMs;
        return defaults;
    }();  // `file` comes from `database`
};

}  // namespace services::server
